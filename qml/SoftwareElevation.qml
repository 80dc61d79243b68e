import QtMyUi.Software 1.0

// Loaded in place of the Material style's ElevationEffect under the software
// renderer (SoftwareElevation.h).
SoftwareElevation {
}
