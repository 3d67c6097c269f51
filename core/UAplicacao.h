#pragma once
// Program-wide state of VemoQ5 and UpdateQ5: the single-instance lock, the
// request to end the program, and the program folder.
//
// Single instance: one copy of a program per user. The lock is a lock file in
// the user's runtime folder (XDG_RUNTIME_DIR) holding the owner's process id;
// a lock whose process no longer runs (a crashed copy) is taken over, so a
// crash never keeps the program from starting again.

#include <QString>

namespace vemo {

// Takes the program's lock under the name ("VemoQ5", "UpdateQ5") and holds it
// until pLiberaInstanciaUnica or the end of the process. False when another
// running copy holds it.
bool fIniciaInstanciaUnica(const QString& sNome);
// Gives the lock back (before the program hands over to another copy).
void pLiberaInstanciaUnica();
// The lock file of a program name.
QString fArquivoInstanciaUnica(const QString& sNome);

// Asks the program to end: leaves the event loop when it runs; before it runs
// the start-up sees fAplicacaoTerminada and does not enter it.
void pTerminaAplicacao();
bool fAplicacaoTerminada();

// The folder of the running program, with a trailing separator: the files
// the program saves (slips, statements, remittances) go under it.
QString fPastaPrograma();
// Puts another folder in the program's place for fPastaPrograma (each test of
// the suite saves into a folder of its own); an empty one gives the running
// program's folder back.
void pDefinePastaPrograma(const QString& sPasta);

} // namespace vemo
