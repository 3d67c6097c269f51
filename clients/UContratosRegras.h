#pragma once
// The decisions of a client's contract without a screen: which controls the
// occupational medical services leave enabled, the dates, the billing
// checks, the rules of an additional service item and the names and limits
// of the attached documents.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo::clients {

// --- Occupational medical services -------------------------------------------------------

// What the rules read: the box "Prestação de Serviços Médicos Ocupacionais"
// ticked, the billing combo (0 per employee, 1 per attendance), the discount
// kind (0 "Funcionário", 1 "Pacote"), "Cobrança Por Período" ticked, and
// whether a combo's change applies them (then the five "Cobrado a Parte"
// boxes follow the per-attendance test alone).
struct ServMedEstado {
    bool servMed = true;
    int cobrServMed = 0;
    int tipoTabDesc = 0;
    bool periodo = false;
    bool porCombo = false;
};

// What they decide.
struct ServMedControles {
    QString rotuloValor;      // the label of Vlr_ServMed
    bool cobrServMed = false; // the billing combo, the three exam buttons, the five exam values, the five
                              // "Exames Cobertos" boxes and the minimum charge
    bool valorEditavel = false;     // Vlr_ServMed
    bool perCapita = false;         // minimum employees, months of grace, discount grid and kind
    bool adicionaExcedente = false; // "Adicionar Excedente na Cobrança"
    bool periodo = false;           // "Cobrança Por Período"
    bool cobradoAParteAdm = false;  // "Cobrado a Parte" of the admission exam
    bool cobradoAParte = false;     // the other four "Cobrado a Parte"
    bool operator==(const ServMedControles&) const = default;
};

ServMedControles fServMedControles(const ServMedEstado& e);

QString fRotuloValorPerCapta();   // "Valor Per Capta"
QString fRotuloValorExameMedico(); // "Valor Exame Médico"

// --- A new contract --------------------------------------------------------------------------

// The column values a new contract row starts with (byte flags: 0 yes, 1 no).
struct PadraoContrato {
    const char* campo;
    int valor;
};
QList<PadraoContrato> fPadroesNovoContrato();

// --- Dates --------------------------------------------------------------------------------

// The end of a contract: the start plus 12 months minus one day (31/01 gives
// 30/01 of the next year). An invalid start gives an invalid date.
QDate fFimContrato(const QDate& dInicio);

// The last charge of a month: the client's closing day, or the month's last
// day when the closing day is larger (31 in 02/2024 gives 29/02/2024). A
// closing day below 1 gives an invalid date.
QDate fDataUltCobranca(int iAno, int iMes, int iDiaFechamento);

// The owner-data command that writes the last charges with the contract's
// save: "U" + contract + ";" then company + ";" + yyyy-MM-dd + ";" per pair.
// Empty without pairs.
QString fComandoUltCobranca(int iContrato, const QList<QPair<int, QDate>>& Cobrancas);

// --- Billing parameters ------------------------------------------------------------------

// Whether the billing lookups and their "Alterar" links are enabled: the
// contract is for the client as a whole (place 0), or the client is not a
// branch billed by its head office (kind below 3) and the site bills by
// itself (Local_Fatura 1).
bool fFaturamentoHabilitado(int iID_Local, int iTipo_Empresa, int iLocal_Fatura);
// Whether the save checks the billing data: place 0 or a site billed by itself.
bool fFaturamentoVerificado(int iID_Local, int iLocal_Fatura);

// The billing data as the tab shows them (0: nothing shown or empty).
struct FaturamentoEstado {
    bool habilitado = true; // the medical billing lookup is enabled
    int empServMed = 0;
    int ctaServMed = 0;
    int empServMT = 0;
    int ctaServMT = 0;
};

// The control a refusal focuses.
enum class CampoFaturamento { Nenhum, EmpServMed, CtaServMed, EmpServMT, CtaServMT };

struct Recusa {
    QString mensagem; // empty: accepted
    CampoFaturamento campo = CampoFaturamento::Nenhum;
    // A company or an account not chosen: one the installation may not have
    // registered yet.
    bool falta = false;
    bool aceito() const { return mensagem.isEmpty(); }
};

// The five billing checks in their order.
Recusa fRecusaFaturamento(const FaturamentoEstado& e);

// What a billing refusal lacks and where it is registered: the provider
// companies (module 200), the bank accounts (module 20).
struct CadastroFaltante {
    QString sCadastro; // "uma conta bancária"
    qint16 iModulo = 0;
};
CadastroFaltante fCadastroFaturamento(CampoFaturamento Campo);

// The last-charge refusal of a picker not yet enabled, with what to do: the
// month is chosen after its "Alterar", which the client's closing day
// (bDiaFechamento: set) enables; without it, where it is set.
QString fComoEscolherUltCobranca(const QString& sRecusa, bool bDiaFechamento);

// The last-charge checks of a group: a picker showing "Selecione »" (or, for
// a new contract, not showing the month) refuses; an enabled picker whose
// month is after the current month refuses (fUltCobrancaFutura, the server's
// rule too).
QString fRecusaUltCobranca(bool bHabilitado, bool bVazio, const QDate& dData, const QDate& dHoje);

// --- Service items -----------------------------------------------------------------------

// "Tipo Cobrança" of an item, by index.
QStringList fItensTipoCobranca(); // "Coberto no Contrato", "Valor Fechado", "Per Capta", "Anual"
QStringList fItensMeses();        // "01" .. "12"

struct ItemContrato {
    int tipoCobr = 1;
    QVariant vlrVenda; // null: empty
    QVariant mesCobr;
    QVariant vlrCusto;
};

enum class CampoItem { Nenhum, VlrVenda, MesCobr };

struct RecusaItem {
    QString mensagem;
    CampoItem campo = CampoItem::Nenhum;
};

// The checks of "Confirmar" and the values stored: covered items store a
// sale value of 0, other kinds need a value above 0; a yearly item needs a
// month 1..12, others store no month; the cost is always 0. On a refusal the
// item is left as it was.
RecusaItem fConfirmaItem(ItemContrato& Item);
// Whether the sale value and the month are editable for the kind.
bool fItemValorEditavel(int iTipoCobr);
bool fItemMesEditavel(int iTipoCobr);

// --- Attached documents ------------------------------------------------------------------

constexpr int kLimiteDocumentoMB = 5;
constexpr int kTipoDoctoContrato = 1;

// The file-name prefix of a contract's document: "Contrato_" + contract + "_" + document.
QString fPrefixoContrato(int iID_Contrato, int iID_DoctoAnexo);
// The client's document folder: "Documentos\ID_CLI" + client + "\Doctos_Anexo".
QString fPastaDocumentos(int iID_Cliente);
// The extension of a local file as stored ("pdf" or "jpg", in lower case);
// empty for any other kind.
QString fExtensaoDocumento(const QString& sArquivo);
// The stored file's name: prefix + "." + extension.
QString fNomeDocumento(const QString& sPrefixo, const QString& sExtensao);

} // namespace vemo::clients
