#ifndef MOUNDRY_RECORDING_RECORDINGKEYS_H
#define MOUNDRY_RECORDING_RECORDINGKEYS_H

class MoundryWindow;

// Binds Ctrl+F12: records the keyframe track as an animated WebP of the view
// as it is shown, named by the date and time as F12's pictures are, beside
// the site's file (in the current folder for a site never saved). While it
// records, a line over the view shows how far it has come.
void addRecordingKeys(MoundryWindow* window);

#endif
