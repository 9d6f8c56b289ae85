# Lays out the files the program expects beside its executable.
find_program(REEL_MENCODER mencoder REQUIRED)
file(MAKE_DIRECTORY ${REEL_PROGRAM_DIR})
file(CREATE_LINK ${REEL_MENCODER} ${REEL_PROGRAM_DIR}/mencoder SYMBOLIC)
