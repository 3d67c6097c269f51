#pragma once
// The package launcher: documents and tools that live in run-time packages
// are started here, and the parameter string they receive is read with
// pLerSQL_Where.
//
// Package contract: the file lies in the folder "Packages" under the program
// folder (mainWindowState().FrmPrincipal.Hint); loading it registers its form
// class under the name the caller passes (VEMO_REGISTER_CLASS); the form
// holds a report component of the given name, a composite report when the
// name begins "QRC", else a single report; the launcher sets the form's Tag
// (the variant) and Hint (the parameter string) after creating it; a form
// started in mode 4 does its whole work in its show handler.

#include <QString>

#include <functional>

namespace vemo {

class PackageForm;
class ReportBase;

// Launch modes of pExecutaPacote.
enum ModoPacote : qint16 {
    mpPreview = 0,          // preview the report
    mpImprime = 1,          // print it, without a dialog
    mpPreparaPreview = 2,   // prepare, page count into the report's Tag, preview
    mpPreparaImprime = 3,   // prepare, page count into the report's Tag, print
    mpFormShow = 4,         // run the form's show handler (the form is not shown)
    mpNenhum = 5,           // no report action
};

// Loads sPacote ("rpt_aso.bpl": the file name as the callers know it) from
// the Packages folder, creates the form of class sClasse, sets its Tag to
// iTag and its Hint to sParametros, and then: with an empty sComponente
// shows the form modally; else acts on the report component sComponente by
// iModo (ModoPacote; any other value does nothing). The form is freed and the
// package unloaded in every case, before an error reaches the caller.
//
// A missing file, or a name that is not a plain file name
// (fNomePacoteValido): "Pacote não encontrado: " and the path, then the
// silent abort; nothing is loaded. A class the package does not register:
// nothing happens. A component of the other report kind raises
// EInvalidCast; a missing one EComponentError.
void pExecutaPacote(const QString& sPacote, const QString& sClasse, const QString& sComponente,
                    const QString& sParametros, qint16 iModo, qint16 iTag);

// What a host does with the package's form and its report component after
// the form's Tag and Hint are set and before the report runs (the
// convocation's batch print copies its rows into the form's dataset here).
using PreparaPacote = std::function<void(PackageForm& Form, ReportBase& Relatorio)>;
// The same launch with that step (sComponente must name a report).
void pExecutaPacote(const QString& sPacote, const QString& sClasse, const QString& sComponente,
                    const QString& sParametros, qint16 iModo, qint16 iTag, const PreparaPacote& pPrepara);

// Whether sPacote names a file of the Packages folder itself: no folder
// separator ("/" or "\\"), no drive (":") and no "..".
bool fNomePacoteValido(const QString& sPacote);

// The bank slip, with the launcher's calling contract: the file and class
// names are accepted and not used. Creates the program's bank-slip form (the
// class registered as "TFrmGera_Boleto"), sets its Hint to sParametros and
// its Tag to iTag (the slip form's mode), runs its show handler without
// showing it, and releases the form (deferred) also when the handler failed.
// Raises EClassNotFound while no such class is registered.
void pExecutaPacoteBoleto(const QString& sPacote, const QString& sClasse, const QString& sParametros, qint16 iTag);

// The reader of the parameter strings (UFuncoesForm.h).
void pLerSQL_Where(int& iPosicao, QString& sValor, const QString& sTexto);

} // namespace vemo
