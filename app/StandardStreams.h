#ifndef MOUNDRY_APP_STANDARDSTREAMS_H
#define MOUNDRY_APP_STANDARDSTREAMS_H

// Makes the standard streams safe for the selection line before anything
// else opens a descriptor:
// - each of standard input, output and error that was closed when the
//   program started is opened on /dev/null, so the next descriptor the
//   program opens (the X connection) can never take its place and receive
//   the selection line;
// - SIGPIPE is ignored, so writing the line to a pipe whose reader has gone
//   fails with an error instead of ending the program and losing the site.
// Returns false when a closed descriptor could not be reopened (the program
// then goes on without it).
bool prepareStandardStreams();

#endif
