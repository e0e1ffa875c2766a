// The program's calls to the page, made from the program's thread and run on the page's:
// the page's own handlers are on Module, set before the program loads.
mergeInto(LibraryManager.library, {
  pageProgramStarted__proxy: "sync",
  pageProgramStarted__sig: "viii",
  pageProgramStarted: function (session, build, fixed) {
    Module["ruitvlakkerStarted"](session, build, fixed);
  },
  pageProgramRefused__proxy: "sync",
  pageProgramRefused__sig: "vi",
  pageProgramRefused: function (message) {
    Module["ruitvlakkerRefused"](UTF8ToString(message));
  },
});
