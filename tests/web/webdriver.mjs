// A W3C WebDriver client over plain HTTP, as much of it as the page's tests use.
export class WebDriver {
  constructor(address, session, capabilities) {
    this.address = address;
    this.session = session;
    this.capabilities = capabilities;
  }

  static async call(address, method, route, body) {
    const response = await fetch(address + route, {
      method,
      headers: body ? { "Content-Type": "application/json" } : {},
      body: body ? JSON.stringify(body) : undefined,
    });
    const answer = await response.json();
    if (!response.ok || (answer.value && answer.value.error)) {
      throw new Error(`WebDriver ${method} ${route}: ${answer.value ? answer.value.error + ": " + answer.value.message : response.status}`);
    }
    return answer.value;
  }

  static async start(address, capabilities) {
    const value = await WebDriver.call(address, "POST", "/session", { capabilities: { alwaysMatch: capabilities } });
    return new WebDriver(address, value.sessionId, value.capabilities);
  }

  call(method, route, body) {
    return WebDriver.call(this.address, method, `/session/${this.session}${route}`, body);
  }

  navigate(url) { return this.call("POST", "/url", { url }); }
  refresh() { return this.call("POST", "/refresh", {}); }
  // Runs `source`, the body of a function, with `args`, and gives what it returns.
  execute(source, args = []) { return this.call("POST", "/execute/sync", { script: source, args }); }
  async screenshot() { return Buffer.from(await this.call("GET", "/screenshot"), "base64"); }
  setWindowRect(rect) { return this.call("POST", "/window/rect", rect); }
  // Presses and releases each of `keys`, WebDriver key values (one character or a
  // normalised key's code point).
  keys(keys) {
    const actions = keys.flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]);
    return this.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  }
  quit() { return this.call("DELETE", ""); }
}

// WebDriver's code points for the keys the tests press by name.
export const keyValues = {
  Enter: "\uE007", Escape: "\uE00C", Space: " ", Backspace: "\uE003",
  ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015",
  F1: "\uE031", F2: "\uE032", F3: "\uE033", F4: "\uE034", F11: "\uE03B",
};
