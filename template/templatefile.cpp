// Template writer and reader; see templatefile.h.
