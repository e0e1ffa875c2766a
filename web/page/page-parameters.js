// The page's URL parameters: read as written, checked for names the page does not take, fitted
// to a program, and written back into links.
"use strict";

self.pageParameters = (() => {
  // The replay tool's options of the same names, the window's --rate, the session to play, and
  // live=1: go on live from where the others lead.
  const kNames = ["build", "clock", "ticks", "keys", "passes", "session", "rate", "live"];
  // A loaded session travels in the URL; browsers take URLs of about 2 MB.
  const kLongestSession = 1024 * 1024;

  // Parameters as written: a "+" stays a plus (it is a key of the program), spaces are %20.
  function read(search) {
    const found = new Map();
    for (const pair of search.replace(/^\?/, "").split("&")) {
      if (pair === "") continue;
      const equals = pair.indexOf("=");
      const name = equals < 0 ? pair : pair.slice(0, equals);
      const value = equals < 0 ? "" : pair.slice(equals + 1);
      try {
        found.set(decodeURIComponent(name), decodeURIComponent(value));
      } catch {
        found.set(name, value);
      }
    }
    return found;
  }

  // The one-line refusal of a name the page does not take, as the replay tool refuses an
  // unknown option; null when every name is known.
  function refusal(parameters) {
    for (const name of parameters.keys()) {
      if (kNames.includes(name)) continue;
      const meant = kNames.find((known) => known === name.toLowerCase());
      const hint = meant ? `did you mean '${meant}'?` : `the page takes ${kNames.join(", ")}`;
      return `unknown URL parameter '${name}' (${hint})`;
    }
    const session = parameters.get("session");
    if (session !== undefined && session.length > kLongestSession) {
      return `the session is too long for a link (${session.length} characters, at most ${kLongestSession})`;
    }
    return null;
  }

  function query(parameters) {
    if (parameters.size === 0) return "";
    return "?" + Array.from(parameters, ([name, value]) =>
      `${encodeURIComponent(name)}=${encodeURIComponent(value)}`).join("&");
  }

  // The parameters that still fit when the other program is chosen: a session names its own
  // program (and its passes belong to it), and a tick count is the second program's.
  function forProgram(parameters, build) {
    const fitting = new Map(parameters);
    if (fitting.has("session")) {
      fitting.delete("session");
      fitting.delete("passes");
    }
    if (build !== "2") fitting.delete("ticks");
    fitting.set("build", build);
    return fitting;
  }

  // The replay tool's options for the parameters; a session is handed over as a file.
  function programArguments(parameters, sessionFile) {
    const args = [];
    for (const name of kNames) {
      if (!parameters.has(name)) continue;
      args.push(`--${name}`, name === "session" ? sessionFile : parameters.get(name));
    }
    return args;
  }

  return { read, refusal, query, forProgram, programArguments, kLongestSession };
})();
