// A click on a link to the web, a mail address or a phone number that would
// open a new window hands the address to the desktop instead.
(function () {
  'use strict';
  var bridge = window.__QUARNEL__;
  if (!bridge) return;

  function opensOutside(anchor) {
    var href = anchor.href;
    if (typeof href !== 'string' || href === '' || anchor.target !== '_blank') return false;
    return /^https?:\/\//.test(href) || href.indexOf('mailto:') === 0 || href.indexOf('tel:') === 0;
  }

  function listen() {
    document.body.addEventListener('click', function (event) {
      var element = event.target;
      while (element && !(element.tagName && element.tagName.toLowerCase() === 'a')) element = element.parentElement;
      if (!element || !opensOutside(element)) return;
      event.preventDefault();
      bridge.invoke('plugin:shell|open', { path: element.href }).catch(function () {});
    });
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', listen);
  else listen();
})();
