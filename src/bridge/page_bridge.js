// The page side of the command bridge, run before any script of the page.
// The invoke key stays inside this closure: the page reaches the host only
// through window.__QUARNEL__.invoke(cmd, args, options).
(function () {
  'use strict';
  if (window.__QUARNEL__) return;

  var invokeKey = __QUARNEL_INVOKE_KEY__;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.quarnel;
  var slots = new Map();
  // Callbacks that receive the host's events for one call (download progress).
  var channels = new Map();

  // A random 32-bit id that `table` does not hold yet, kept for `fn`.
  function keep(table, fn) {
    var id;
    do {
      id = crypto.getRandomValues(new Uint32Array(1))[0];
    } while (table.has(id));
    table.set(id, fn);
    return id;
  }

  function newSlot(fn) {
    return keep(slots, fn);
  }

  function newChannel(fn) {
    return keep(channels, fn);
  }

  function closeChannel(id) {
    channels.delete(id);
  }

  // The host's entry for events; a message without this run's key is dropped.
  function event(key, id, message) {
    if (key !== invokeKey) return;
    var fn = channels.get(id);
    if (fn) fn(message);
  }

  function run(id, value) {
    var fn = slots.get(id);
    if (fn) fn(value);
  }

  // The host's entry for an answer given after the call's message was replied
  // to (a dialog's): the value goes to the reply slot it names, only with the
  // run's key. A slot of a page that has gone is no longer here.
  function answer(key, id, value) {
    if (key !== invokeKey) return;
    run(id, value);
  }

  // The host answers a script message with [true, "<JSON>"],
  // [true, "<text>", "text"] (a file's text, taken as it is) or
  // [false, "<text>"] (a large reply is never copied to be prefixed), and a
  // raw-bytes request with the text "ok:<JSON>", "text:<text>" or
  // "err:<text>". Anything else is no answer, and the call stays pending
  // (for `answer`).
  function deliver(answer, callback, error) {
    var ok, text, plain = false;
    if (Array.isArray(answer) && typeof answer[0] === 'boolean' &&
        (answer.length === 2 || (answer.length === 3 && answer[0] && answer[2] === 'text'))) {
      ok = answer[0];
      text = answer[1];
      plain = answer.length === 3;
    } else if (typeof answer === 'string' && answer.slice(0, 3) === 'ok:') {
      ok = true;
      text = answer.slice(3);
    } else if (typeof answer === 'string' && answer.slice(0, 5) === 'text:') {
      ok = true;
      plain = true;
      text = answer.slice(5);
    } else if (typeof answer === 'string' && answer.slice(0, 4) === 'err:') {
      ok = false;
      text = answer.slice(4);
    }
    if (typeof text !== 'string') return;
    if (ok) run(callback, plain ? text : JSON.parse(text));
    else run(error, text);
  }

  // A payload: bytes, or a text that goes as UTF-8 (a whole project).
  function isPayload(args) {
    return args instanceof Uint8Array || args instanceof ArrayBuffer || typeof args === 'string';
  }

  // A payload goes as the body of a POST to our own scheme, which carries it
  // far faster than a script message; everything else as one script message.
  function send(cmd, args, options, callback, error) {
    if (isPayload(args)) {
      return fetch('/__ipc/' + encodeURIComponent(cmd), {
        method: 'POST',
        body: args,
        headers: {
          'Content-Type': 'application/octet-stream',
          'Quarnel-Invoke-Key': invokeKey,
          'Quarnel-Callback': String(callback),
          'Quarnel-Error': String(error),
          'Quarnel-Options': encodeURIComponent(JSON.stringify(options))
        }
      }).then(function (response) {
        return response.status === 200 ? response.text() : null;
      });
    }
    return channel.postMessage(
      JSON.stringify({
        cmd: cmd,
        args: args,
        options: options,
        callback: callback,
        error: error,
        invokeKey: invokeKey
      })
    );
  }

  function invoke(cmd, args, options) {
    return new Promise(function (resolve, reject) {
      if (!channel) {
        reject('the native host is not available');
        return;
      }
      var callback = newSlot(function (value) {
        slots.delete(callback);
        slots.delete(error);
        resolve(value);
      });
      var error = newSlot(function (text) {
        slots.delete(callback);
        slots.delete(error);
        reject(text);
      });
      var sent;
      try {
        sent = send(cmd, args === undefined ? {} : args, options === undefined ? {} : options, callback, error);
      } catch (failure) {
        run(error, String(failure && failure.message ? failure.message : failure));
        return;
      }
      // A transport that fails means the host chose not to answer.
      sent.then(
        function (answer) {
          deliver(answer, callback, error);
        },
        function () {}
      );
    });
  }

  Object.defineProperty(window, '__QUARNEL__', {
    value: Object.freeze({
      invoke: invoke,
      channel: newChannel,
      closeChannel: closeChannel,
      event: event,
      answer: answer
    }),
    writable: false,
    configurable: false,
    enumerable: false
  });
})();
