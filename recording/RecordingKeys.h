#ifndef MOUNDRY_RECORDING_RECORDINGKEYS_H
#define MOUNDRY_RECORDING_RECORDINGKEYS_H

class SiteHost;
class ViewRecording;

// Binds Ctrl+F12 (ViewRecording::attach): stops the host's KeyframePlayer
// and records the keyframe track as an animated WebP of the view as it is
// shown, named by the date and time as F12's pictures are, beside the host's
// SiteDocument's file (in the current folder for a
// site never saved). While it records, a progress bar shows in its place at
// the bottom of the view (left out of the frames), Escape cancels it, and
// opening another site or closing the window cancels it too.
void bindRecordingKeys(SiteHost& host, ViewRecording& recording);

#endif
