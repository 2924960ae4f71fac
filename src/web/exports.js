// The game's questions for the page and its tests, as plain functions on Module.
Module['onRuntimeInitialized'] = (function (before) {
  return function () {
    if (before) before();
    var text = function (name) {
      var call = Module['cwrap'](name, 'number', []);
      return function () { var p = call(); return p ? UTF8ToString(p) : null; };
    };
    var number = function (name) { return Module['cwrap'](name, 'number', []); };
    var storedValue = Module['cwrap']('quorvel_stored_value', 'number', ['string']);
    Module['storedValue'] = function (key) {
      var p = storedValue(String(key));
      return p ? UTF8ToString(p) : null;
    };
    Module['gameTime'] = number('quorvel_game_time');
    Module['frameCount'] = number('quorvel_frame_count');
    Module['pendingSync'] = number('quorvel_pending_sync');
    Module['storedMoves'] = number('quorvel_stored_moves');
    Module['gamesPlayed'] = number('quorvel_games_played');
    Module['drawnFrames'] = number('quorvel_drawn_frames');
    Module['moveLog'] = text('quorvel_move_log');
    Module['recording'] = text('quorvel_recording');
    Module['topLayer'] = text('quorvel_top_layer');
    Module['sceneTree'] = text('quorvel_scene_tree');
    var frameTimes = text('quorvel_frame_times');
    Module['frameTimes'] = function () { return JSON.parse(frameTimes()); };
    Module['quorvelReady'] = true;
    if (typeof Module['onQuorvelReady'] === 'function') Module['onQuorvelReady']();
  };
})(Module['onRuntimeInitialized']);
