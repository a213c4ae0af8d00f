# cmake -DINPUT=file -DOUTPUT=file.cpp -DSECTION=.name -DSYMBOL=name -P EmbedSection.cmake
# Writes a C++ source holding INPUT's bytes (and a NUL) as qm::res::SYMBOL in
# the ELF section SECTION, so the file travels inside the module and can be
# read from the module file as well as from memory.
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," chars "${bytes}")
file(WRITE ${OUTPUT}.tmp
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n"
  "namespace qm::res {\n"
  "[[gnu::used, gnu::section(\"${SECTION}\")]] extern const char ${SYMBOL}[] = {${chars}'\\0'};\n"
  "extern const std::size_t ${SYMBOL}Size = ${size};\n"
  "}  // namespace qm::res\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
