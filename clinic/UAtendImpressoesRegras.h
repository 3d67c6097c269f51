#pragma once
// The attendance record's prints of its clinical forms, without a screen:
// which package, form class and parameter string each print button sends to
// the package launcher, and where the medical record's package is
// configured.

#include <QList>
#include <QString>
#include <QVariant>

namespace vemo::clinic {

// What one print button launches.
struct ImpressaoAtendimento {
    QString Botao;   // the button's object name
    QString Pacote;  // the package file; empty: the record's (Pack_Cfg slot 31)
    QString Classe;  // the report form class the package registers
    bool Ficha;      // the parameter string carries the kind and the without-results flag
    bool SemResultado;
};

// The six prints of the record, physical examination, notes and
// prescription tabs, in that order.
const QList<ImpressaoAtendimento>& fImpressoesAtendimento();

// The parameter string: ID_Empresa;ID_Atendimento; and, for a form with
// results, Tipo_Exame;0; (1 without results). The values as the
// attendance's columns show them (a NULL as an empty field).
QString fParametrosImpressao(const ImpressaoAtendimento& Impressao, const QVariant& vID_Empresa,
                             const QVariant& vID_Atendimento, const QVariant& vTipo_Exame);

// The statement that reads the medical record's package of form number
// iID_Form (slot 31 of Pack_Cfg), column Nome_Pack.
QString fSQLPacoteProntuario(int iID_Form);
// The file the launcher loads for a configured package name: name + ".bpl"
// (".bpl" alone without a name: no package has that file).
QString fArquivoPacote(const QString& sNome_Pack);

} // namespace vemo::clinic
