#pragma once
// The checks of the spreadsheet upload (tool_upload) that need no screen: the
// header check that tells whether a named range fits the chosen phase, and
// the validation of one row into an accepted row or a rejected row with the
// list of its faults. The form keeps the datasets; these functions get a
// row's values by spreadsheet header and answer what to store.

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vemo::packs {

// Phases of the upload, as numbered in the phase box.
enum FaseUpload { fuLotacoes = 1, fuCargos = 2, fuEstrutura = 3, fuFuncionarios = 4 };

// The phase box's items: "1ª Lotações da Empresa" ... "4ª Funcionários e Ocupações".
QStringList fItensFaseUpload();
// The headers of a phase's range, in order (4, 2, 3 and 40 columns; none for another phase).
QStringList fColunasFase(int iFase);
// "Operação abortada. O conjunto de dados selecionado esta divergente da ..." of the phase.
QString fMsgDivergenciaFase(int iFase);

// The header check: a wrong column count fails without a list; else every
// position whose header differs adds the expected header (position 35 of
// phase 4 is listed as "VÍNCULO_EMPREGATÍCIO"). sMsgColunas holds "As
// seguintes colunas não foram encontradas no conjunto de dados: " + CR and
// the names one per line when there are any.
struct ChecagemCabecalho {
    bool ok = false;
    QStringList faltando;
    QString sMsgColunas;
};
ChecagemCabecalho fChecaCabecalho(int iFase, const QStringList& Colunas);

// A row's values by spreadsheet header, as text (dates as dd/MM/yyyy).
using LinhaPlanilha = QHash<QString, QString>;

// What the validation of one row says.
struct LinhaValidada {
    enum Resultado { Aceita, Rejeitada, Descartada };
    Resultado resultado = Rejeitada;
    QVariantMap valores; // the accepted row (as far as it was built), by dataset column
    QString erro;        // the fault text to store in Erro (cut to the column's size)
};

struct ContextoUpload {
    bool bRevalida = false;   // the values come from a rejected row
    bool bCPFObrig = false;   // NroCPF_Obrig 0: the CPF is compulsory and checked
    bool bESocial = true;     // eSocial of the establishment row other than 1
    int iID_Local = 0;        // ID_Local of the chosen establishment
    QSet<QString> Aceitas;    // keys already accepted in this run (codAmb, Cod_Cargo, CPF)
};

// Phases 1, 2 and 4.
LinhaValidada fValidaLotacao(const LinhaPlanilha& L, const ContextoUpload& C);
LinhaValidada fValidaCargo(const LinhaPlanilha& L, const ContextoUpload& C);
LinhaValidada fValidaFuncionario(const LinhaPlanilha& L, const ContextoUpload& C);

// Phase 3: the pair environment / position as the client keeps it; the lookup
// answers nothing when either is not kept, and may throw.
struct EstruturaCadastrada {
    int iID_Lotacao = 0;
    QString sDsc_Lotacao;
    int iID_Cargo = 0;
    QString sDsc_Cargo;
};
using BuscaEstrutura = std::function<std::optional<EstruturaCadastrada>(const QString& codAmb, const QString& codCargo)>;
// Aceitas holds the accepted pairs as codAmb + '\x1f' + Cod_Cargo (fChaveEstrutura).
LinhaValidada fValidaEstrutura(const LinhaPlanilha& L, const ContextoUpload& C, const BuscaEstrutura& Busca);
QString fChaveEstrutura(const QString& codAmb, const QString& codCargo);

// The key of the accepted row that the duplicate test uses (codAmb, Cod_Cargo,
// CPF or the pair of phase 3).
QString fChaveAceita(int iFase, const QVariantMap& Valores);

// On revalidation, the column of the rejected dataset that holds each header's value.
QHash<QString, QString> fColunasRevalidacao(int iFase);

// The columns of the accepted and rejected datasets (the rejected ones end with Erro).
QStringList fColunasAceitas(int iFase);
QStringList fColunasRejeitadas(int iFase);

// The marital-status code of a cell (0: not informed): the codes 1 to 6 and
// the words, masculine, feminine or "(A)".
int fCodigoEstadoCivil(const QString& sValor);

// A date typed as dd/MM/yyyy; invalid when it is not one.
QDate fDataPlanilha(const QString& sTexto);

} // namespace vemo::packs
