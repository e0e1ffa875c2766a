// The on-screen key strip, for touch screens and keyboards without Pause or ScrollLock: every
// key of the program, sent as the browser would send the real key, and the page's own
// actions. Each group is a row of the table below; another group of the page's own is one more
// row.
"use strict";

self.keyStrip = (() => {
  const digit = (n) => ({ label: String(n), key: String(n), code: `Digit${n}`, name: `${n}: switch table entry ${n}` });
  const letter = (c) => ({ label: c, key: c, code: `Key${c.toUpperCase()}`, name: `${c}: case ${c}` });
  const kProgramKeys = [
    { title: "Table entries", keys: [0, 1, 2, 3, 4, 5, 6, 7, 8].map(digit) },
    { title: "Cases", keys: ["a", "z", "e", "r", "t", "y", "u", "i"].map(letter) },
    {
      title: "Fill fraction and run",
      keys: [
        { label: "+", key: "+", code: "Equal", name: "+: start again, fuller" },
        { label: "−", key: "-", code: "Minus", name: "−: start again, emptier" },
        { label: ".", key: ".", code: "Period", name: ".: start again, a new fill fraction" },
        { label: "p", key: "p", code: "KeyP", name: "p: pause" },
        { label: "space", key: " ", code: "Space", name: "space: end the run" },
        { label: "Ctrl+Break", key: "Pause", code: "Pause", ctrl: true, name: "Ctrl+Break: break" },
      ],
    },
  ];

  // `press(key)` sends a program key; `pageActions` are [{ title, actions: [{ label, name, run }] }].
  function build(container, press, pageActions) {
    const groups = [
      ...kProgramKeys.map((group) => ({
        title: group.title,
        buttons: group.keys.map((key) => ({ label: key.label, name: key.name, run: () => press(key) })),
      })),
      ...pageActions.map((group) => ({ title: group.title, buttons: group.actions })),
    ];
    for (const group of groups) {
      const row = document.createElement("div");
      row.className = "key-group";
      row.setAttribute("role", "group");
      row.setAttribute("aria-label", group.title);
      for (const button of group.buttons) {
        const element = document.createElement("button");
        element.type = "button";
        element.textContent = button.label;
        if (button.name !== button.label) element.setAttribute("aria-label", button.name);
        if (button.id) element.id = button.id;
        element.addEventListener("click", () => button.run());
        row.append(element);
      }
      container.append(row);
    }
  }

  return { build };
})();
