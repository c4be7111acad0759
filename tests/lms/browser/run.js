// A course package in a real browser against a real SCORM 1.2 runtime: a small LMS page
// (scorm-again) frames the package's launcher page in headless Chromium; the real room plays
// the package's course, walked in drive mode, and its progress must arrive in the LMS.
//   node run.js ROOM LECTERN_COURSE COURSE_DIR
'use strict';
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const { chromium } = require('playwright-core');

const [roomBinary, courseTool, courseDir] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lectern-lms-'));
let passed = 0;
let failed = 0;

async function step(name, body) {
  try {
    await body();
    passed++;
    console.log('PASS ' + name);
  } catch (error) {
    failed++;
    console.log('FAIL ' + name + '\n' + (error && error.stack || error));
  }
}

// The entries of a ZIP archive of stored entries, as lectern-course writes them.
function unzipStored(buffer) {
  const files = new Map();
  let end = buffer.length - 22;
  while (end >= 0 && buffer.readUInt32LE(end) !== 0x06054b50) end--;
  assert.ok(end >= 0, 'the package is a ZIP archive');
  const count = buffer.readUInt16LE(end + 10);
  let at = buffer.readUInt32LE(end + 16);
  for (let i = 0; i < count; i++) {
    assert.equal(buffer.readUInt32LE(at), 0x02014b50);
    const method = buffer.readUInt16LE(at + 10);
    const size = buffer.readUInt32LE(at + 24);
    const nameLength = buffer.readUInt16LE(at + 28);
    const extra = buffer.readUInt16LE(at + 30);
    const comment = buffer.readUInt16LE(at + 32);
    const offset = buffer.readUInt32LE(at + 42);
    const name = buffer.toString('utf8', at + 46, at + 46 + nameLength);
    assert.equal(method, 0, name + ' is stored');
    const local = offset + 30 + buffer.readUInt16LE(offset + 26) + buffer.readUInt16LE(offset + 28);
    files.set(name, buffer.subarray(local, local + size));
    at += 46 + nameLength + extra + comment;
  }
  return files;
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.xml': 'text/xml',
                '.png': 'image/png', '.jpg': 'image/jpeg', '.qml': 'text/plain' };

// The test LMS: its page sets the learner's session cookie, and the package's files go only to
// a request that carries it, as a real LMS gives them only to its own signed-in browser.
function serve(files) {
  const lmsPage = fs.readFileSync(path.join(__dirname, 'lms.html'));
  const runtime = fs.readFileSync(path.join(__dirname, 'node_modules', 'scorm-again', 'dist', 'scorm12.js'));
  const session = 'lms-session=' + crypto.randomBytes(16).toString('hex');
  const fetched = [];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let body = null;
    let type = TYPES[path.extname(url.pathname)] || 'application/octet-stream';
    const headers = {};
    if (url.pathname === '/lms.html') {
      body = lmsPage;
      headers['set-cookie'] = session + '; Path=/; HttpOnly; SameSite=Strict';
    } else if (url.pathname === '/scorm12.js') {
      body = runtime;
    } else if (url.pathname.startsWith('/pkg/')) {
      const name = decodeURIComponent(url.pathname.slice(5));
      const signedIn = (request.headers.cookie || '').split(/; */).includes(session);
      fetched.push({ name, signedIn, agent: request.headers['user-agent'] || '' });
      if (!signedIn) {
        response.writeHead(403);
        response.end();
        return;
      }
      body = files.get(name) || null;
    }
    if (!body) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { ...headers, 'content-type': type, 'content-length': body.length });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, fetched })));
}

// A program that took the port the launch names before the room could, speaking the room's
// protocol without knowing its token: the first connection's hello gets a challenge with a proof
// made with another key, the next ones a welcome, a call for the LMS and a request for a course
// file at once, as if the page would take them without a proof. It records every message.
function fakeRoom(port) {
  const GUID = '258EAFA5-E914-47DA-95CA-C5AB0DC85B11';
  const fake = { connections: 0, closedByPage: 0, texts: [], binary: 0 };
  const sockets = new Set();
  const frame = (text) => {
    const payload = Buffer.from(text);
    const head = payload.length < 126 ? Buffer.from([0x81, payload.length])
      : Buffer.from([0x81, 126, payload.length >> 8, payload.length & 0xff]);
    return Buffer.concat([head, payload]);
  };
  const server = http.createServer((request, response) => { response.writeHead(404); response.end(); });
  server.on('upgrade', (request, socket) => {
    const accept = crypto.createHash('sha1').update(request.headers['sec-websocket-key'] + GUID)
      .digest('base64');
    socket.write('HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n'
                 + 'Sec-WebSocket-Accept: ' + accept + '\r\n\r\n');
    const connection = ++fake.connections;
    let pending = Buffer.alloc(0);
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
    socket.on('error', () => {});
    socket.on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      for (;;) {
        if (pending.length < 2) return;
        const opcode = pending[0] & 0x0f;
        let length = pending[1] & 0x7f;
        let at = 2;
        if (length === 126) {
          if (pending.length < 4) return;
          length = pending.readUInt16BE(2);
          at = 4;
        } else if (length === 127) {
          if (pending.length < 10) return;
          length = Number(pending.readBigUInt64BE(2));
          at = 10;
        }
        const mask = pending[1] & 0x80 ? pending.subarray(at, at + 4) : null;
        if (mask) at += 4;
        if (pending.length < at + length) return;
        const payload = Buffer.from(pending.subarray(at, at + length));
        if (mask) for (let i = 0; i < payload.length; i++) payload[i] ^= mask[i % 4];
        pending = pending.subarray(at + length);
        if (opcode === 8) {
          fake.closedByPage++;
          socket.end();
          return;
        }
        if (opcode === 2) fake.binary += payload.length;
        if (opcode !== 1) continue;
        const text = payload.toString();
        fake.texts.push(text);
        let message = {};
        try { message = JSON.parse(text); } catch (e) { /* recorded as it came */ }
        if (message.type !== 'hello') continue;
        if (connection === 1) {
          const nonce = crypto.randomBytes(24).toString('base64url');
          const proof = crypto.createHmac('sha256', 'not the token')
            .update(['lectern room', port, message.nonce, nonce].join('\n')).digest('base64url');
          socket.write(frame(JSON.stringify({ type: 'challenge', nonce, proof })));
        } else {
          socket.write(frame(JSON.stringify({ type: 'welcome', outbox: 'fake' })));
          socket.write(frame(JSON.stringify({ type: 'call', seq: 1, command: 'CMISetLocation',
                                              argument: 'fake-room-was-here' })));
          socket.write(frame(JSON.stringify({ type: 'file', id: 1, path: 'xml/information.xml',
                                              max: 0 })));
        }
      }
    });
  });
  fake.close = () => {
    server.close();
    for (const socket of sockets) socket.destroy();
  };
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(fake));
  });
}

// The room on a launch address, walked by drive commands; each `state` answers one JSON line.
class Room {
  constructor(launch, dataDir) {
    this.process = spawn(roomBinary, ['--launch', launch, '--offscreen', '--virtual-time',
                                      '--data-dir', dataDir, '--drive', '-'],
                         { stdio: ['pipe', 'pipe', 'pipe'] });
    this.lines = [];
    this.waiters = [];
    this.errors = '';
    this.process.stderr.on('data', (chunk) => { this.errors += chunk; });
    readline.createInterface({ input: this.process.stdout }).on('line', (line) => {
      const waiter = this.waiters.shift();
      if (waiter) waiter(line); else this.lines.push(line);
    });
    this.exited = false;
    this.ended = new Promise((resolve) => this.process.on('exit', (code) => {
      this.exited = true;
      // A room that ended answers no state: whoever waits for one hears why at once.
      for (const waiter of this.waiters.splice(0)) waiter(null);
      resolve(code);
    }));
  }
  send(commands) { if (!this.exited) this.process.stdin.write(commands.trim() + '\n'); }
  async state() {
    if (this.exited && !this.lines.length) throw new Error('the room ended: ' + this.errors);
    this.send('state');
    const line = this.lines.length ? this.lines.shift()
      : await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no state from the room: ' + this.errors)),
                                 60000);
        this.waiters.push((text) => {
          clearTimeout(timer);
          if (text === null) reject(new Error('the room ended: ' + this.errors));
          else resolve(text);
        });
      });
    return JSON.parse(line);
  }
  async quit() {
    this.send('quit');
    this.process.stdin.end();
    return this.ended;
  }
}

async function openLms(context, base) {
  const page = await context.newPage();
  await page.goto(base + '/lms.html');
  const frame = await new Promise((resolve) => {
    const find = () => page.frames().find((f) => f.url().endsWith('/pkg/index.html'));
    if (find()) return resolve(find());
    page.on('framenavigated', () => { if (find()) resolve(find()); });
  });
  await frame.waitForFunction(() => document.getElementById('open').href.startsWith('lectern-room:'));
  const launch = await frame.$eval('#open', (a) => a.getAttribute('href'));
  return { page, frame, launch };
}

async function until(what, test, ms = 20000) {
  const start = Date.now();
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() - start > ms) throw new Error('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// What the LMS holds (its last commit) in a flat form.
async function held(page) {
  const cmi = await page.evaluate(() => window.lms.held());
  const extras = cmi && cmi.suspend_data ? JSON.parse(cmi.suspend_data) : {};
  const interactions = cmi ? Object.values(cmi.interactions || {}) : [];
  return { cmi, vars: extras.v || {}, interactions };
}

(async () => {
  const zip = path.join(work, 'course.zip');
  execFileSync(courseTool, ['package', courseDir, zip]);
  const files = unzipStored(fs.readFileSync(zip));
  await step('the package holds the manifest, the launcher and the course', () => {
    const manifest = files.get('imsmanifest.xml').toString();
    assert.match(manifest, /<schemaversion>1\.2<\/schemaversion>/);
    assert.match(manifest, /adlcp:scormtype="sco" href="index.html"/);
    assert.match(manifest, /<title>Signs at work<\/title>/);
    assert.match(manifest, /<adlcp:masteryscore>75<\/adlcp:masteryscore>/);
    assert.ok(files.has('index.html') && files.has('launcher.js'));
    assert.ok(files.has('course/xml/information.xml') && files.has('course/quizXML.xml'));
  });

  const { server, fetched } = await serve(files);
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const context = await browser.newContext();
  const dataDir = path.join(work, 'data');
  let room = null;
  try {
    let lms = await openLms(context, base);
    const launch = new URL(lms.launch);
    const token = launch.searchParams.get('token');
    let fake = null;

    await step('a program on the page\'s port that does not know the token gets nothing', async () => {
      fake = await fakeRoom(Number(new URL(launch.searchParams.get('page')).port));
      // The page tries the port in turn with the others; by the second try it has had both.
      await until('two connections of the page', async () => fake.closedByPage >= 2);
      const hellos = fake.texts.map((text) => JSON.parse(text));
      assert.ok(hellos.length >= 2);
      for (const hello of hellos) {
        assert.deepEqual(Object.keys(hello).sort(), ['key', 'nonce', 'type']);
        assert.equal(hello.type, 'hello');
        assert.equal(hello.key, 'launch');
      }
      assert.ok(!fake.texts.some((text) => text.includes(token)), 'the token never crossed');
      assert.equal(new Set(hellos.map((hello) => hello.nonce)).size, hellos.length);
      assert.equal(fake.binary, 0, 'no course file went to it');
      assert.deepEqual(fetched.filter((f) => f.name.startsWith('course/')), []);
      const written = await lms.page.evaluate(() => window.lms.written);
      assert.ok(!written.some(([, value]) => value.includes('fake')), JSON.stringify(written));
      const status = await lms.frame.$eval('#status', (e) => e.textContent);
      assert.match(status, /not this course's Lectern player/);
    });

    room = new Room(lms.launch, dataDir); // on the next port, where the page goes on to

    await step('the room plays the package course through the page and reads the page', async () => {
      const state = await until('the first screen', async () => {
        const s = await room.state();
        return s.phase === 'running' && s.screenID === '1' ? s : null;
      }, 30000);
      assert.equal(state.tracking.backend, 'SCORMJavascript');
      assert.equal(state.tracking.offline, false);
      // Fetched by the page, signed in; the room's own fetch would have been turned away.
      const course = fetched.filter((f) => f.name.startsWith('course/'));
      for (const name of ['course/xml/information.xml', 'course/images/thumbs/1.png'])
        assert.ok(course.some((f) => f.name === name && f.signedIn), name + ' came through the page');
      assert.deepEqual(course.filter((f) => !f.signedIn), []);
      const direct = await new Promise((resolve) => http.get(
        base + '/pkg/course/xml/information.xml', (r) => { r.resume(); resolve(r.statusCode); }));
      assert.equal(direct, 403);
      const status = await lms.frame.$eval('#status', (e) => e.textContent);
      assert.match(status, /Connected/);
      // Whatever the program on the first port said meanwhile, the page did not do it.
      assert.ok(fake && !fake.texts.some((text) => text.includes(token)));
      const written = await lms.page.evaluate(() => window.lms.written);
      assert.ok(!written.some(([, value]) => value.includes('fake')), JSON.stringify(written));
    });
    if (fake) fake.close();

    await step('screens, a course variable and the position reach the LMS', async () => {
      room.send('wait 1500\nclick screenNavigator/nextScreenButton\nwait 1500');
      // The picture comes from the LMS over the network: click it once it is there.
      const state = await until('the picture clicked', async () => {
        room.send('click screenNavigator/imageHolder/Image\nwait 100');
        const s = await room.state();
        return s.tracking.variables.signs_checked === 1 ? s : null;
      });
      assert.equal(state.screenID, '2');
      assert.equal(state.tracking.variables.signs_checked, 1);
      const lmsHeld = await until('the LMS to hold screen 2', async () => {
        const h = await held(lms.page);
        return h.cmi && h.cmi.core.lesson_location === '1' && h.vars['cmi.vars.signs_checked']
          ? h : null;
      });
      assert.equal(lmsHeld.vars['cmi.core.lesson_location_new'], '2');
      assert.equal(lmsHeld.vars['cmi.vars.signs_checked'], '1');
      assert.match(lmsHeld.vars['lrn.item.lastaccess'], /UTC$/);
    });

    await step('the page closed mid-course and reopened: writes delivered in order, once', async () => {
      await lms.page.close();
      room.send('click screenNavigator/nextScreenButton\nwait 1500');
      const offline = await room.state();
      assert.equal(offline.screenID, '3');
      assert.equal(offline.tracking.offline, true);
      lms = await openLms(context, base); // reconnects with the key it kept
      const back = await until('the notice to go', async () => {
        room.send('wait 100');
        const s = await room.state();
        return s.tracking.offline === false ? s : null;
      });
      assert.equal(back.screenID, '3');
      const h = await until('the LMS to hold screen 3', async () => {
        const x = await held(lms.page);
        return x.cmi && x.cmi.core.lesson_location === '2' ? x : null;
      });
      assert.equal(h.vars['cmi.core.lesson_location_new'], '3');
    });

    await step('the LMS refusing writes keeps them until it takes them again', async () => {
      await lms.page.evaluate(() => { window.lms.refuseWrites = true; });
      room.send('click quiz/checkbox_1\nclick quiz/next\nwait 500');
      const refused = await until('the offline notice', async () => {
        room.send('wait 100');
        const s = await room.state();
        return s.tracking.offline ? s : null;
      });
      assert.equal(refused.tracking.offline, true);
      await lms.page.evaluate(() => { window.lms.refuseWrites = false; });
      room.send('click quiz/checkbox_1\nclick quiz/next\nclick quiz/checkbox_1\nclick quiz/next\n'
                + 'click quiz/checkbox_1\nclick quiz/next\nwait 1000');
      const report = await room.state();
      assert.equal(report.quiz.report.ratio, 100);
      const h = await until('four interactions and the score', async () => {
        const x = await held(lms.page);
        return x.interactions.length >= 4 && x.cmi.core.score.raw === '100' ? x : null;
      });
      assert.equal(h.interactions.length, 4, 'each answer once');
      assert.deepEqual(h.interactions.map((i) => i.result), ['correct', 'correct', 'correct',
                                                             'correct']);
      assert.equal(h.interactions[0].type, 'true-false');
    });

    await step('the course passed', async () => {
      room.send('click quiz/report/no\nwait 1000\nclick screenNavigator/nextScreenButton\nwait 1500');
      const done = await room.state();
      assert.equal(done.screenID, '4');
      const h = await until('the status passed', async () => {
        const x = await held(lms.page);
        return x.cmi.core.lesson_status === 'passed' ? x : null;
      });
      assert.equal(h.cmi.core.lesson_location, '3');
      assert.equal(h.cmi.core.score.raw, '100');
      assert.equal(h.vars['cmi.vars.signs_checked'], '1');
    });

    await room.quit();
    room = null;
    await lms.page.close();

    await step('a second run resumes from what the LMS kept', async () => {
      lms = await openLms(context, base);
      room = new Room(lms.launch, path.join(work, 'data-elsewhere')); // another machine
      const log = [];
      const state = await until('the restored screen', async () => {
        const s = await room.state();
        log.push(...s.log);
        return s.phase === 'running' ? s : null;
      }, 30000);
      // Every screen seen and the course passed: the restore opens it from the start.
      assert.ok(log.some((line) => line.includes('restoreProgress > stored position 3')),
                log.join('\n'));
      assert.ok(log.some((line) => line.includes('the course was completed')));
      assert.equal(state.screenID, '1');
      assert.equal(state.tracking.lessonStatus, 'passed');
      assert.equal(state.tracking.variables.signs_checked, 1);
    });
  } finally {
    if (room) await room.quit();
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((error) => {
  console.log(String(error && error.stack || error));
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
