// The launcher page of a Lectern course published on a SCORM 1.2 learning-management system.
// The course plays in the native Lectern player; this page holds the LMS's API and relays the
// player's tracking commands to it over a WebSocket on loopback. Plain script, no build step.
(function () {
  'use strict';

  // The player listens on the first free one of PORT_TRIES ports from the one the launch names;
  // the range keeps clear of the ports Linux gives out to outgoing connections.
  var PORT_MIN = 61000, PORT_MAX = 65535, PORT_TRIES = 4;
  var RETRY_MS = 500;
  // LMSGetLastError codes that say the value itself is wrong: sending it again cannot help.
  var VALUE_ERRORS = { '401': 1, '402': 1, '403': 1, '404': 1, '405': 1 };
  var STATUS_WORDS = { p: 'passed', f: 'failed', c: 'completed', i: 'incomplete', b: 'browsed',
                       n: 'not attempted' };
  // Elements SCORM 1.2 has no place for live in cmi.suspend_data, as JSON.
  var NATIVE = { 'cmi.core.lesson_location': 1, 'cmi.core.lesson_status': 1,
                 'cmi.core.score.raw': 1, 'cmi.core.exit': 1 };

  var statusText = document.getElementById('status');
  function say(text, problem) {
    statusText.textContent = text;
    statusText.className = problem ? 'problem' : '';
  }
  // The page and the player prove to each other that they know the key with HMAC-SHA256
  // (the browser's Web Crypto, which only a secure page has).
  if (!window.crypto || !window.crypto.subtle || typeof TextEncoder === 'undefined') {
    say('This page must be opened over https to reach the Lectern player.', true);
    return;
  }

  // The SCORM 1.2 API: this window and its parents, then the opener and its parents.
  function findApi(win) {
    for (var depth = 0; win && depth < 8; ++depth) {
      try {
        if (win.API) return win.API;
      } catch (e) { /* another origin */ }
      if (win.parent === win) break;
      win = win.parent;
    }
    return null;
  }
  var api = findApi(window);
  if (!api && window.opener) api = findApi(window.opener);
  if (!api) {
    say('This page must be opened from a learning-management system (no SCORM API found).', true);
    return;
  }
  if (String(api.LMSInitialize('')) !== 'true' && String(api.LMSGetLastError()) !== '101')
    say('The learning system did not start the session (' + api.LMSGetLastError() + ').', true);

  var learner = String(api.LMSGetValue('cmi.core.student_id') || '');
  var courseAddress = new URL('course/', location.href).href;

  // --- What the LMS keeps for the player --------------------------------------------------
  function readExtras() {
    try {
      var data = JSON.parse(String(api.LMSGetValue('cmi.suspend_data') || '{}'));
      return data && typeof data === 'object' ? data : {};
    } catch (e) {
      return {};
    }
  }
  var extras = readExtras();
  if (String(api.LMSGetValue('cmi.core.lesson_status')) !== 'passed')
    api.LMSSetValue('cmi.core.exit', 'suspend');

  function lastError() { return String(api.LMSGetLastError()); }

  // One LMS write; answers 'ok', 'skip' (the value is wrong, retrying cannot help) or 'retry'.
  function setValue(element, value) {
    if (String(api.LMSSetValue(element, String(value))) === 'true') return 'ok';
    return VALUE_ERRORS[lastError()] ? 'skip' : 'retry';
  }
  function setExtra(element, value) {
    extras.v = extras.v || {};
    extras.v[element] = value;
    return 'ok';
  }
  function identifier(text) {
    return String(text).replace(/[^A-Za-z0-9_.:-]/g, '_').slice(0, 255) || 'item';
  }
  function sendInteraction(record) {
    // ;time;id;null;type;response;expected;result;weight;latency
    var f = String(record).split(';').slice(1);
    var n = Number(api.LMSGetValue('cmi.interactions._count')) || 0;
    var base = 'cmi.interactions.' + n + '.';
    var outcome = setValue(base + 'id', identifier(f[1] || ''));
    if (outcome !== 'ok') return outcome;
    // The rest is what the LMS accepts of it.
    if (f[0]) setValue(base + 'time', f[0]);
    if (f[3]) setValue(base + 'type', f[3]);
    if (f[4]) setValue(base + 'student_response', f[4]);
    if (f[5]) setValue(base + 'correct_responses.0.pattern', f[5]);
    if (f[6]) setValue(base + 'result', f[6]);
    if (f[7]) setValue(base + 'weighting', f[7]);
    if (f[8]) setValue(base + 'latency', f[8]);
    return 'ok';
  }

  // The player's dispatcher: every command, as the player names it.
  window.voruride20_DoFSCommand = function (command, first) {
    var text = first === undefined || first === null ? '' : String(first);
    switch (command) {
      case 'APIOK':
        return 'true';
      case 'LMSGetValue':
        if (NATIVE[text]) return String(api.LMSGetValue(text));
        return extras.v && text in extras.v ? extras.v[text] : undefined;
      case 'LMSSetValue': {
        var comma = text.indexOf(',');
        if (comma < 1) return 'skip';
        var element = text.slice(0, comma), value = text.slice(comma + 1);
        return NATIVE[element] ? setValue(element, value) : setExtra(element, value);
      }
      case 'CMISetLocation':
        return setValue('cmi.core.lesson_location', text);
      case 'MM_cmiSetLessonStatus': {
        var word = STATUS_WORDS[text.charAt(0).toLowerCase()];
        if (!word) return 'skip';
        var done = setValue('cmi.core.lesson_status', word);
        if (done === 'ok' && word === 'passed') api.LMSSetValue('cmi.core.exit', '');
        return done;
      }
      case 'MM_cmiSendScore':
        setValue('cmi.core.score.min', '0');
        setValue('cmi.core.score.max', '100');
        return setValue('cmi.core.score.raw', text);
      case 'MM_cmiSendInteractionInfo':
        return sendInteraction(text);
      case 'top.submitAssessment':
        try {
          if (window.top !== window && typeof window.top.submitAssessment === 'function')
            window.top.submitAssessment();
        } catch (e) { /* another origin: nothing to tell */ }
        return 'ok';
      case 'LMSCommit':
        return 'ok'; // every batch of writes is committed
      case 'closeRoom':
        closing = true;
        return 'ok';
      default:
        return 'skip';
    }
  };

  // --- The connection to the player ------------------------------------------------------
  var sessionKey = 'lectern-room ' + courseAddress + ' ' + learner;
  function base64url(bytes) {
    return btoa(String.fromCharCode.apply(null, bytes)).replace(/\+/g, '-').replace(/\//g, '_')
      .replace(/=+$/, '');
  }
  function randomText(bytes) {
    var a = new Uint8Array(bytes);
    crypto.getRandomValues(a);
    return base64url(a);
  }

  // The handshake: the page sends a fresh nonce and names its key (the launch address's token,
  // or the key of its last connection); the player answers with a nonce of its own and its
  // proof, which the page checks before it answers with its own. Neither key crosses the
  // connection, so a program that took the port before the player learns nothing of it and the
  // page gives it nothing. Each proof is HMAC-SHA256 of its role, the player's port and both
  // nonces: none can be replayed on another connection or relayed from another port. Both take
  // the RESUME proof as the key of the next connection.
  var ROOM_ROLE = 'lectern room', PAGE_ROLE = 'lectern page', RESUME_ROLE = 'lectern resume';
  var NONCE = /^[A-Za-z0-9_-]{22,128}$/;
  var encoder = new TextEncoder();
  function proofs(key, port, pageNonce, roomNonce) {
    return crypto.subtle.importKey('raw', encoder.encode(key), { name: 'HMAC', hash: 'SHA-256' },
                                   false, ['sign'])
      .then(function (hmac) {
        return Promise.all([ROOM_ROLE, PAGE_ROLE, RESUME_ROLE].map(function (role) {
          var text = [role, String(port), pageNonce, roomNonce].join('\n');
          return crypto.subtle.sign('HMAC', hmac, encoder.encode(text)).then(function (mac) {
            return base64url(new Uint8Array(mac));
          });
        }));
      })
      .then(function (texts) { return { room: texts[0], page: texts[1], resume: texts[2] }; });
  }
  // Compares two texts in a time that does not depend on where they differ.
  function sameText(a, b) {
    if (typeof a !== 'string' || a.length !== b.length) return false;
    var difference = 0;
    for (var i = 0; i < a.length; ++i) difference |= a.charCodeAt(i) ^ b.charCodeAt(i);
    return difference === 0;
  }
  var fresh = {
    port: PORT_MIN + Math.floor(Math.random() * (PORT_MAX - PORT_TRIES + 1 - PORT_MIN + 1)),
    token: randomText(24)
  };
  var saved = null;
  try { saved = JSON.parse(localStorage.getItem(sessionKey) || 'null'); } catch (e) { }

  var launch = 'lectern-room:open?page=' + encodeURIComponent('ws://127.0.0.1:' + fresh.port)
    + '&token=' + encodeURIComponent(fresh.token)
    + '&origin=' + encodeURIComponent(location.origin)
    + '&learner=' + encodeURIComponent(learner)
    + '&course=' + encodeURIComponent(courseAddress);
  document.getElementById('open').href = launch;

  // --- Course files, for the player ----------------------------------------------------------
  // The LMS serves the package's files to this signed-in browser only, so the player asks for
  // them here by their path in the course folder; each comes back as it arrives, in pieces of
  // at most CHUNK bytes, each a binary message led by the request's number (4 bytes).
  var CHUNK = 256 * 1024, MAX_FETCHES = 4, HIGH_WATER = 4 * 1024 * 1024;
  var fileQueue = [], fetches = {}, fetching = 0;

  // The address of a path inside the course folder, or null for one that would leave it.
  function courseFile(path) {
    var parts = String(path).split('/');
    for (var i = 0; i < parts.length; ++i) {
      if (parts[i] === '' || parts[i] === '.' || parts[i] === '..' || parts[i].indexOf('\\') >= 0)
        return null;
    }
    var url = courseAddress + parts.map(encodeURIComponent).join('/');
    return url.indexOf(courseAddress) === 0 ? url : null;
  }

  function drained(ws) {
    return new Promise(function (resolve) {
      (function wait() {
        if (ws.readyState !== 1 || ws.bufferedAmount < HIGH_WATER) resolve();
        else setTimeout(wait, 5);
      })();
    });
  }

  function sendFile(ws, request) {
    var id = request.id >>> 0, max = Number(request.max) || 0;
    var tell = function (message) { if (ws.readyState === 1) ws.send(JSON.stringify(message)); };
    var url = courseFile(request.path);
    if (!url) {
      tell({ type: 'fileError', id: id, status: 400, error: 'not a path in the course folder' });
      return Promise.resolve();
    }
    var controller = new AbortController();
    fetches[id] = controller;
    return fetch(url, { credentials: 'same-origin', signal: controller.signal })
      .then(function (response) {
        if (!response.ok) {
          tell({ type: 'fileError', id: id, status: response.status,
                 error: 'HTTP ' + response.status });
          return;
        }
        // A compressed answer announces the compressed length: the size is then unknown.
        var length = response.headers.get('content-encoding') ? NaN
          : Number(response.headers.get('content-length'));
        var size = isFinite(length) && response.headers.get('content-length') !== null ? length : -1;
        if (max && size > max) {
          controller.abort();
          tell({ type: 'fileError', id: id, status: 413, error: 'larger than ' + max + ' bytes' });
          return;
        }
        tell({ type: 'file', id: id, status: response.status, size: size });
        var reader = response.body.getReader(), total = 0;
        var pump = function () {
          return reader.read().then(function (part) {
            if (part.done) {
              tell({ type: 'fileEnd', id: id });
              return;
            }
            total += part.value.length;
            if (max && total > max) {
              controller.abort();
              tell({ type: 'fileError', id: id, status: 413, error: 'larger than ' + max + ' bytes' });
              return;
            }
            for (var at = 0; at < part.value.length; at += CHUNK) {
              var piece = part.value.subarray(at, at + CHUNK);
              var message = new Uint8Array(4 + piece.length);
              new DataView(message.buffer).setUint32(0, id);
              message.set(piece, 4);
              if (ws.readyState !== 1) { controller.abort(); return; }
              ws.send(message);
            }
            return drained(ws).then(pump);
          });
        };
        return pump();
      })
      .catch(function (error) {
        if (!controller.signal.aborted)
          tell({ type: 'fileError', id: id, status: 0, error: String(error && error.message || error) });
      })
      .then(function () { delete fetches[id]; });
  }

  function nextFiles() {
    while (fetching < MAX_FETCHES && fileQueue.length) {
      var job = fileQueue.shift();
      if (job.ws.readyState !== 1) continue;
      fetching++;
      sendFile(job.ws, job.request).then(function () { fetching--; nextFiles(); });
    }
  }

  function stopFiles() {
    fileQueue = [];
    Object.keys(fetches).forEach(function (id) { fetches[id].abort(); });
    fetches = {};
  }

  var socket = null, connected = false, closing = false;
  var queue = [], scheduled = false;
  var applied = extras.o ? { outbox: extras.o, seq: extras.s || 0 } : { outbox: '', seq: 0 };
  var outboxId = '';

  function send(message) {
    if (socket && socket.readyState === 1) socket.send(JSON.stringify(message));
  }

  function valuesMessage() {
    var values = {};
    Object.keys(NATIVE).forEach(function (element) {
      if (element !== 'cmi.core.exit') values[element] = String(api.LMSGetValue(element));
    });
    var v = extras.v || {};
    Object.keys(v).forEach(function (element) { values[element] = v[element]; });
    return { type: 'values', learner: learner, values: values, applied: applied };
  }

  function commit() {
    extras.o = applied.outbox;
    extras.s = applied.seq;
    var kept = setValue('cmi.suspend_data', JSON.stringify(extras));
    if (kept === 'retry') return false;
    return String(api.LMSCommit('')) === 'true';
  }

  // Applies the queued calls in order, commits once, and says how far the LMS took them.
  function processQueue() {
    scheduled = false;
    var calls = queue;
    queue = [];
    var refusedAt = 0, error = '';
    for (var i = 0; i < calls.length; ++i) {
      var call = calls[i];
      if (applied.outbox === outboxId && call.seq <= applied.seq) continue; // the LMS has it
      var outcome = window.voruride20_DoFSCommand(call.command, call.argument, undefined);
      if (outcome === 'retry') { refusedAt = call.seq; error = lastError(); break; }
      if (applied.outbox !== outboxId) applied = { outbox: outboxId, seq: 0 };
      applied.seq = call.seq;
    }
    var committed = commit();
    if (committed && applied.outbox === outboxId && applied.seq > 0)
      send({ type: 'ack', seq: applied.seq });
    if (refusedAt || !committed) {
      send({ type: 'refused', seq: refusedAt || (calls.length ? calls[0].seq : 0),
             error: committed ? error : 'commit: ' + lastError() });
      say('The learning system did not take the latest progress; it will be sent again.', true);
    } else if (connected) {
      say('Connected: your progress goes to the learning system.');
    }
    if (closing && committed && !refusedAt) finish();
  }

  function finish() {
    closing = false;
    api.LMSFinish('');
    say('The course is closed. You can close this page.');
    if (socket) socket.close();
    localStorage.removeItem(sessionKey);
  }

  // Connects to the player on that port with the key of that name; onGone when the connection
  // ends before the player welcomed the page.
  function connect(port, keyName, key, onGone) {
    var ws;
    try {
      ws = new WebSocket('ws://127.0.0.1:' + port);
    } catch (e) {
      onGone();
      return;
    }
    // hello: waiting for the player's proof; checking it; proved: the page's proof went and
    // the welcome is due; welcomed.
    var state = 'hello', welcomed = false, nextKey = '';
    var pageNonce = randomText(24);
    function notThePlayer() {
      if (ws.readyState > 1) return;
      state = 'gone';
      ws.close();
      if (!connected)
        say('A program that is not this course\'s Lectern player answered on port ' + port
            + '; the page goes on looking for the player.', true);
    }
    ws.onopen = function () {
      ws.send(JSON.stringify({ type: 'hello', key: keyName, nonce: pageNonce }));
    };
    ws.onmessage = function (event) {
      var message;
      try { message = JSON.parse(event.data); } catch (e) { message = null; }
      if (state === 'hello') {
        if (!message || message.type !== 'challenge' || !NONCE.test(String(message.nonce)))
          return notThePlayer();
        state = 'checking';
        var claimed = message.proof;
        proofs(key, port, pageNonce, String(message.nonce)).then(function (made) {
          if (state !== 'checking' || ws.readyState !== 1) return;
          if (!sameText(claimed, made.room)) return notThePlayer();
          state = 'proved';
          nextKey = made.resume;
          ws.send(JSON.stringify({ type: 'proof', proof: made.page }));
        }, notThePlayer);
        return;
      }
      if (state === 'checking' || !message) return notThePlayer();
      if (state === 'proved') {
        if (message.type !== 'welcome') return notThePlayer();
        state = 'welcomed';
        welcomed = true;
        socket = ws;
        connected = true;
        outboxId = String(message.outbox || '');
        localStorage.setItem(sessionKey, JSON.stringify({ port: port, key: nextKey }));
        ws.send(JSON.stringify(valuesMessage()));
        say('Connected: your progress goes to the learning system.');
      } else if (state !== 'welcomed') {
        return;
      } else if (message.type === 'call') {
        queue.push(message);
        if (!scheduled) { scheduled = true; setTimeout(processQueue, 0); }
      } else if (message.type === 'file') {
        fileQueue.push({ ws: ws, request: message });
        nextFiles();
      } else if (message.type === 'cancel') {
        var id = message.id >>> 0;
        fileQueue = fileQueue.filter(function (job) { return job.request.id >>> 0 !== id; });
        if (fetches[id]) fetches[id].abort();
      }
    };
    ws.onclose = function () {
      state = 'gone';
      if (socket === ws) {
        stopFiles();
        socket = null;
        connected = false;
        say('The player is not connected. Open the course again to go on.');
      }
      if (!welcomed) onGone();
      else setTimeout(retry, RETRY_MS);
    };
  }

  var attempts = 0;
  function retry() {
    if (connected) return;
    saved = null;
    try { saved = JSON.parse(localStorage.getItem(sessionKey) || 'null'); } catch (e) { }
    var next = function () {
      var port = fresh.port + (attempts++ % PORT_TRIES);
      connect(port, 'launch', fresh.token, function () {
        setTimeout(retry, RETRY_MS);
      });
    };
    if (saved && saved.port && typeof saved.key === 'string' && saved.key)
      connect(saved.port, 'resume', saved.key, next);
    else
      next();
  }

  window.addEventListener('pagehide', function () {
    commit();
  });
  retry();
})();
