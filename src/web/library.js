// SDL's audio calls these emscripten helpers from its inline JavaScript, which the linker does
// not read; the entry calls this function to link them in.
mergeInto(LibraryManager.library, {
  quorvel_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  quorvel_sdl_helpers: function () {},
});
