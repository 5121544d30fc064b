// form4: see form4.h
