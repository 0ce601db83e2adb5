// A small client of the W3C WebDriver protocol (classic, over HTTP), enough to drive WebKitGTK's
// WebKitWebDriver: sessions, navigation, scripts, screenshots and input actions.
const startPatienceMs = 60000;

export class WebDriverSession {
  // A new session starts the browser. Under Xvfb a MiniBrowser has been seen, rarely, never to
  // come up, and the driver then never answers: a start is given a minute, and tried once more.
  static async start(endpoint, capabilities) {
    for (let attempt = 1; ; ++attempt) {
      const session = new WebDriverSession(endpoint, null);
      try {
        const value = await session.command('POST', '/session', {capabilities: {alwaysMatch: capabilities}},
                                            AbortSignal.timeout(startPatienceMs));
        session.id = value.sessionId;
        return session;
      } catch (error) {
        if (attempt === 2 || error.name !== 'TimeoutError') throw error;
        console.log(`# no session from ${endpoint} within ${startPatienceMs} ms; asking once more`);
      }
    }
  }

  constructor(endpoint, id) {
    this.endpoint = endpoint;
    this.id = id;
  }

  async command(method, path, body, signal) {
    const url = this.endpoint + (this.id && path !== '/session' ? `/session/${this.id}${path}` : path);
    const response = await fetch(url, {
      method,
      signal,
      headers: {'Content-Type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok || (answer.value && answer.value.error))
      throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }

  navigate(url) { return this.command('POST', '/url', {url}); }
  run(script, ...args) { return this.command('POST', '/execute/sync', {script, args}); }
  setWindow(width, height) { return this.command('POST', '/window/rect', {width, height}); }
  // The element reference object of the first match.
  find(selector) {
    return this.command('POST', '/element', {using: 'css selector', value: selector});
  }
  async elementScreenshot(element) {
    return Buffer.from(await this.command('GET', `/element/${Object.values(element)[0]}/screenshot`), 'base64');
  }
  pressKey(key) {
    return this.command('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions: [
      {type: 'keyDown', value: key}, {type: 'keyUp', value: key}]}]});
  }
  // Keys held together, pressed in order and let go in reverse (WebDriver's key values:
  // Tab \uE004, Enter \uE007, Shift \uE008).
  chord(...keys) {
    const down = keys.map((value) => ({type: 'keyDown', value}));
    const up = keys.slice().reverse().map((value) => ({type: 'keyUp', value}));
    return this.command('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions: [...down, ...up]}]});
  }
  // A tap (pointerType touch) or click (mouse) at (x, y) relative to element's centre.
  press(element, x, y, pointerType) {
    return this.command('POST', '/actions', {actions: [{type: 'pointer', id: 'finger',
      parameters: {pointerType}, actions: [
        {type: 'pointerMove', duration: 0, origin: element, x, y},
        {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]}]});
  }
  async end() {
    try {
      await this.command('DELETE', '');
    } catch {
      // the browser has gone already
    }
  }
}
