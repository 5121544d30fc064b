// The Finish action; see kanryou.h.
