/* Preloaded into sanitizer test runs: dlclose keeps every library loaded.
 * LeakSanitizer checks at exit; memory that an unloaded library (the video
 * driver, SDL's GL stack) still held would show up as leaks from an unknown
 * module, without a name to read or to suppress. Kept loaded, such memory
 * stays reachable through the library's globals, and a real leak in one of
 * them keeps its symbolised stack. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
