// Browser bindings the page carries for the module beside Emscripten's own,
// linked into the program (--js-library) as the module imports them.
mergeInto(LibraryManager.library, {
  // Calls back once when the page is left: closed, reloaded or navigated away.
  // It listens to pagehide, which every way of leaving fires, capturing so that
  // it comes before the program's own listener; a page kept in the
  // back-forward cache has not left. The module's other listeners go with it.
  carve_set_pageleave_callback__deps: ['$JSEvents'],
  carve_set_pageleave_callback: function(userData, callback) {
    JSEvents.registerOrRemoveHandler({
      target: window,
      eventTypeString: 'pagehide',
      callbackfunc: callback,
      handlerFunc: function(event) {
        if (!event.persisted) {{{ makeDynCall('vi', 'callback') }}}(userData);
      },
      useCapture: true,
    });
  },

  // Ends the program's wait for an event (see the page's turn in the
  // program): a browser event came, or a frame was asked for. One that comes
  // while the program runs, after its update took the pending events, ends
  // its next wait at once.
  carve_wake_up: function() {
    if (Module['carveWakeUp']) {
      Module['carveWakeUp']();
    } else {
      Module['carveWoken'] = true;
    }
  },

  // The update took every pending event: what woke the page before is seen.
  carve_wake_taken: function() {
    Module['carveWoken'] = false;
  },

  // OpenAL's audio context starts suspended until a key, click or touch asks it
  // to resume. A browser may keep it suspended (one with no audio device does),
  // and rejects what is still pending when the page goes, so each request's
  // outcome is taken here: no rejection is left unhandled.
  $autoResumeAudioContext__deps: ['$listenOnce'],
  $autoResumeAudioContext: function(ctx) {
    ['keydown', 'mousedown', 'touchstart'].forEach(function(event) {
      [document, document.getElementById('canvas')].forEach(function(element) {
        if (element) {
          listenOnce(element, event, function() {
            if (ctx.state === 'suspended') ctx.resume().catch(function() {});
          });
        }
      });
    });
  },
});
