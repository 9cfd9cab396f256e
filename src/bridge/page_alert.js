// window.alert becomes a native message box titled with the product name; the
// page does not wait for it to close.
(function () {
  'use strict';
  var bridge = window.__QUARNEL__;
  if (!bridge) return;
  window.alert = function (message) {
    bridge.invoke('plugin:dialog|message', { message: message === undefined ? '' : String(message) }).catch(function () {});
  };
})();
