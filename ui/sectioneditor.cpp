// sectioneditor: see sectioneditor.h
