#pragma once
// The attendance record's prints of its clinical forms and of its ASO,
// without a screen: which package, form class and parameter string each
// print button sends to the package launcher, and where the medical record's
// and the ASO's packages are configured.

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace vemo::clinic {

// What a print's parameter string carries after ID_Empresa;ID_Atendimento;.
enum class ParametrosImpressao {
    Atendimento,  // nothing more
    Resultado,    // the with (0) or without (1) results flag
    TipoResultado // Tipo_Exame, then the flag
};

// What one print button launches.
struct ImpressaoAtendimento {
    QString Botao;  // the button's object name
    QString Pacote; // the package file; empty: the one Pack_Cfg configures in Slot
    QString Classe; // the report form class the package registers
    ParametrosImpressao Parametros;
    bool SemResultado;
    // A configured package: its Pack_Cfg slot (31 the medical record, 37
    // the ASO) and the attendance's column with the form number.
    int Slot = 0;
    const char* CampoFormulario = nullptr;
    // The ASO: the company's print rules run first (attendance open when shown).
    bool RegrasASO = false;
};

// The eight prints of the record, physical examination, notes, ASO and
// prescription tabs, in that order.
const QList<ImpressaoAtendimento>& fImpressoesAtendimento();

// The parameter string: ID_Empresa;ID_Atendimento; and what the print's
// Parametros add (Tipo_Exame;, then 0; with results or 1; without). The
// values as the attendance's columns show them (a NULL as an empty field).
QString fParametrosImpressao(const ImpressaoAtendimento& Impressao, const QVariant& vID_Empresa,
                             const QVariant& vID_Atendimento, const QVariant& vTipo_Exame);

// The button whose hint keeps the package file of a configured print: the
// first of the list with its slot (BtnImpr_Prontuario, BtnImpr_ASO).
QString fBotaoPacote(const ImpressaoAtendimento& Impressao);

// The statement that reads a configured package's name, column Nome_Pack of
// Pack_Cfg, parameters :ID_Pack (the slot) and :ID_Form (the form number).
QString fSQLPacoteConfigurado();

// A configured package's file, read once per form: the file kept in sHint,
// else fLeNome() (the configured name) as a file, kept in sHint when a name
// was found (an empty name is read again at the next print).
QString fPacoteConfigurado(QString& sHint, const std::function<QString()>& fLeNome);
// The file the launcher loads for a configured package name: name + ".bpl"
// (".bpl" alone without a name: no package has that file).
QString fArquivoPacote(const QString& sNome_Pack);

} // namespace vemo::clinic
