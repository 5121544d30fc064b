// form2: see form2.h
