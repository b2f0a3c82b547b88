/*
** lmMakeIndex: builds the day index of a history data file.
*/
#include <csignal>

#include "make_index.h"

int main(int argc, char** argv) {
  /* Past a file size limit, a write then fails with EFBIG instead of the
  ** signal killing the process: the tool removes its temporary file and
  ** says so, and the previous index stays. */
  std::signal(SIGXFSZ, SIG_IGN);
  return runMakeIndex(argc, argv, stdout, stderr);
}
