#pragma once

#include <QString>

#include <functional>

// Saving a bundle's assets folder whole: the new folder is made beside the
// old one, checked as the application would read it, and swapped in with
// one rename, so a save cut short at any moment leaves the previous bundle
// as it was.

// Makes the tree under `from` again under `to` (which must not exist):
// folders anew, files as hard links where the file system allows and as
// copies where it does not, symbolic links as links. Only the files for
// which keep(relativePath) is true, when keep is given. False, with the
// reason in *problem, on the first failure.
bool linkTree(const QString &from, const QString &to, QString *problem,
              const std::function<bool(const QString &relativePath)> &keep = {});

// Why the bundle at root cannot be played: its catalog does not read back
// as the application reads it, or a page image, recording or video it names
// is not a file of the bundle. Empty when it can.
QString checkBundle(const QString &root);

// Replaces root/assets with the files of `assets` that keep accepts (all
// when keep is empty). Nothing under root/assets changes unless the whole
// new folder was written, flushed to disk and passed checkBundle. Empty on
// success, else why, with root as it was.
QString saveBundle(const QString &root, const QString &assets,
                   const std::function<bool(const QString &relativePath)> &keep = {});

// A save that was killed between its two renames, on a file system that
// cannot swap two folders in one step, left root without assets: puts the
// previous folder back and removes what saves left behind.
void recoverInterruptedSave(const QString &root);
