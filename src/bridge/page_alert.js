// window.alert becomes a native message box titled with the product name; the
// page does not wait for it to close. window.confirm goes to the dialog's
// confirm box and answers a promise (the grants refuse that box).
(function () {
  'use strict';
  var bridge = window.__QUARNEL__;
  if (!bridge) return;
  function text(message) {
    return message === undefined ? '' : String(message);
  }
  window.alert = function (message) {
    bridge.invoke('plugin:dialog|message', { message: text(message) }).catch(function () {});
  };
  window.confirm = function (message) {
    return bridge.invoke('plugin:dialog|confirm', { message: text(message) });
  };
})();
