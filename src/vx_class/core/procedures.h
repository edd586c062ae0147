// The plain procedures any code may call by name: notice, question, wait window and the
// wrappers of the service object's table operations.
#pragma once

#include <QString>
#include <QVariant>

namespace vx {

/// A box of the text as it is (no tx, no "#" rule), type 64, titled msgcap.
void oznam(const QVariant &text, const QVariant &help = {});
/// A Yes/No box (36) titled msgcap, No preselected when the default is false or left out;
/// true only for Yes.
bool jistota(const QVariant &text, const QVariant &defaultYes = {}, const QVariant &help = {});
/// A passing wait window with the text of the language txjazyk names (1 German, 2 English,
/// otherwise Czech); a non-text argument of that language gives its standard text.
void vxwait(const QVariant &czech = {}, const QVariant &german = {}, const QVariant &english = {});
/// vx().use with the same arguments.
bool vxuse(const QVariant &alias,
           const QVariant &file,
           const QVariant &index = {},
           bool exclusive = false,
           bool noupdate = false,
           bool again = false);
bool vxzap(const QVariant &alias);
bool vxflock(const QVariant &alias = {});
bool vxrlock(const QVariant &alias = {});
bool vxrlock0(const QVariant &alias = {});
/// True when the current work area of the current session holds an open table; the argument
/// has no effect.
bool vxused(const QVariant &alias = {});
/// The diskette packer's progress callback: passes its arguments to vx().zzqpck.
void VXQPCK(const QVariant &outFile,
            const QVariant &inFile,
            const QVariant &bytesTotal,
            const QVariant &bytesPacked,
            const QVariant &percent);

/// Writes "ErrorArray.txt" in the working folder from the items of an error's description
/// (a number or a text each; others skipped) and sets `llchyba` to true.
void save_error(const QVariantList &items, bool &llchyba);
/// Does nothing: the users form runs it when no rights object exists.
void pravauz();

} // namespace vx
