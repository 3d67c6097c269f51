#pragma once
// The texts and rules of the customised programme documents (PPRA, LTCAT,
// PCMSO with a table of contents) that depend on the data alone: the
// numbered headings and the contents' lines, the page-break switches, the
// cover's validity heading, the month columns and marks of the action
// plans, the professionals' formation and register lines, the PCMSO's risk
// kinds and exam periodicities.

#include "packages/support/UFuncoes_Packs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo::packs {

enum class ProgramaDocumento { PPRA = 0, LTCAT = 1, PCMSO = 2 };

// --- Contents ------------------------------------------------------------------------------------
struct LinhaIndice {
    int Id = 0;
    QString Dsc_Indice; // the numbered heading, at most 150 characters
    int Nivel = 1;
};
// The numbered headings of a document: level 1 "n. TEXTO" (n counts the
// level-1 headings), level 2 "n.m Texto" (m counts the environments of the
// section), level 3 "n.m.k Texto" (k the positions of the environment).
// The contents and the printed headings are numbered by the same object,
// so a heading and its line of the contents are the same text.
class IndiceDocumento {
public:
    void Zera() { *this = IndiceDocumento(); }
    // Appends a line and returns its text.
    QString pAddIndice(const QString& sDsc_Indice, int iNivel);
    const QList<LinhaIndice>& Linhas() const { return m_linhas; }

private:
    QList<LinhaIndice> m_linhas;
    int m_n = 0, m_m = 0, m_k = 0;
};
inline constexpr int kTamanhoIndice = 150;

// A page-break switch: "0" when its box is checked (a new page after the
// section), "1" when not.
QString fQuebraPagina(bool bMarcado);

// --- Options -------------------------------------------------------------------------------------
// The option boxes of each document, in the order the parameter string
// carries them (a digit each, 0 checked, 1 not).
QStringList fOpcoesDocumentacao(ProgramaDocumento p);
struct OpcoesDocumentacao {
    ProgramaDocumento Programa = ProgramaDocumento::PPRA;
    int ID_Empresa = 0, ID_MapRisco = 0, ID_Cliente = 0, ID_AreaAtuacao = 0;
    bool bRevisao = false;      // the map's survey is a revision
    int tpLevFatRiscos = 0;     // 0 environments and positions, 1 GHE
    QList<bool> Marcadas;       // by fOpcoesDocumentacao's order
    bool Marcada(const QString& sOpcao) const;
};
// "ID_Empresa;ID_MapRisco;ID_Cliente;ID_AreaAtuacao;revisão;tpLevFatRiscos;opções;"
// (revisão 1 for a revision, opções one digit per box).
QString fParametrosDocumentacao(const OpcoesDocumentacao& o);
// The string read back for the document iTag (0 PPRA, 1 LTCAT, 2 PCMSO);
// false when a field is missing or not a number, or the options are short.
bool fLeParametrosDocumentacao(const QString& sHint, int iTag, OpcoesDocumentacao& o);

// --- Texts ---------------------------------------------------------------------------------------
// "VIGÊNCIA", or with a revision "Revisão nº 03 - Em 10/05/2021 - VIGÊNCIA".
QString fTituloVigencia(int nrRevisao, const QDate& dRevisao);
// "01/03/2024 à 28/02/2025", or the blank form when a date is missing.
QString fPeriodoVigencia(const QDate& dIni, const QDate& dFim);
// The twelve month columns from the start's month: "NOV/21", "DEZ/21",
// "JAN/22" ...; empty texts without a start.
QStringList fMesesCronograma(const QDate& dInicio);
// The columns (1 to 12) an action's priority marks: its own up to 11, the
// twelfth for 12, all twelve above 12, none at 0 or below.
QList<int> fMesesMarcados(const QVariant& Prioridade);
// "(F)" ... "(AR)" by the risk's code ("01.01.000" ...), "(O)" for others.
QString fDsc_TipoRisco(const QString& sCodFatRis);
// An exam's rule of periodicity in the PCMSO's words.
QString fRegraExamePCMSO(const FaixasConvocacao& f);
// " (Obrigatório)" when Exigencia is 0, else " (Sugerido)".
QString fExigenciaExame(const QVariant& Exigencia);
// An exam of the monitoring table: which kinds of exam ask it (0 yes).
struct ExameMonitorado {
    QString Dsc_Exame;
    FaixasConvocacao Faixas;
    QVariant Exigencia, Admissional, Periodico, RetTrabalho, MudFuncao, Demissional;
};
// The periodicity column: the five lists in order, each under its bold
// title ("<b>Admissional</b>" ...), one exam a line.
QString fPeriodicidadeExames(const QList<ExameMonitorado>& Exames);

// The row of a name on the company's page (SedeNome) and on the provider's
// (NOME_EMPRESA): up to 71 characters one line in the page's columns; a
// provider's name of 69 to 71 characters narrows the captions of its page
// to 112 report units with the values from 116; a longer name prints over
// two lines in a value 530 units wide.
inline constexpr int kTamanhoNomeUmaLinha = 71;
struct LinhaNome {
    double LarguraRotulo = 0; // 0: the page's own columns
    double EsquerdaValor = 0;
    double LarguraValor = 0;  // 0: to the right margin
    int Linhas = 1;
};
LinhaNome fLinhaNome(const QString& sNome, bool bPrestador);

// The dose of an evaluation point: two decimals and "%" above 0, else "-".
QString fDosePonto(const QVariant& Dose);

// A professional's formation and register lines (flags 0 = yes).
struct ProfissionalDocumento {
    QString Nome;
    QVariant EngSeguranca, TecSeguranca, TecnologoSeg, Medico, MedCoordenador, ID_Especialidade;
    QString Dsc_Especialidade, ideOCSeg, ideOC;
    QString NroCreaSeg, UfCreaSeg, NroSSST, UfSSST, NroCRQ, NroCRM, UfCRM, MedNroRegistro, UfNroRegistro;
};
struct FormacaoRegistro {
    QString Formacao, Registro;
};
FormacaoRegistro fFormacaoRegistro(const ProfissionalDocumento& p, bool bPaginaAssinatura);
// "CREA" (1), "CAU" (2); "CRM" (1), "CRO" (2), "RMS" (3); else empty.
QString fConselhoSeguranca(const QVariant& codigo);
QString fConselhoMedico(const QVariant& codigo);

} // namespace vemo::packs
