# Turns the shape data files and the default settings into a C++ source, so that the generated
# databases never depend on where the source tree lies. Run with -DOUT=<file.cpp>
# -DSHAPES=<qvtype file> -DCTRL=<ctrl file> -DDEFAULTS=<project defaults file>.
function(embed var file result)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" n)
  math(EXPR bytes "${n} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
  set(${result} "extern const unsigned char ${var}[] = {${body}0};\nextern const unsigned long ${var}Size = ${bytes};\n" PARENT_SCOPE)
endfunction()

embed(kEmbeddedBarShapes ${SHAPES} a)
embed(kEmbeddedControlShapes ${CTRL} b)
embed(kEmbeddedSettingsDefaults ${DEFAULTS} c)
set(text "// Generated from data/shapes and data/settings at build time; do not edit.\n${a}${b}${c}")
file(WRITE ${OUT} "${text}")
