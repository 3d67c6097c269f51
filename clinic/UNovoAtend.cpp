/*
 * Runs the dialog that opens a new attendance: it reads the employee's status and occupation, lets
 * the user choose the place, the position and the kind of exam, then appends one row to the
 * destination dataset and applies it to the server. FormShow has to come first, since it loads the
 * client settings and lists that the handlers and the confirmation read. Two pieces of state steer
 * the rest: the Tag of CdsFunc_Lotacoes says what was found about the occupation, and the list
 * bound to DBLkpCmbLocais says whether the current occupation or a free choice is shown.
 * BtnOkClick gathers both, asks fVerificaConfirmacao for a verdict and writes only when it says to
 * go on.
 */
#include "UNovoAtend.h"

#include "UAbrirAtendimentoRegras.h"

#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/remote/ServerProxy.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

using namespace clinic;

namespace {

// The dataset is created with dono as its owner, so no code here deletes it.
ClientDataSet* conjunto(QObject* dono, const char* nome)
{
    auto* ds = new ClientDataSet(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    return ds;
}

// A null field gives an empty text, so a comparison such as Status == "0" fails on null instead of
// taking it for zero.
QString textoCampo(const ClientDataSet* ds, const char* campo)
{
    const QVariant v = fValorCampo(ds, campo);
    return v.isNull() ? QString() : v.toString();
}

// Turns an id that is zero, negative or null into null. The campo helper of BtnOkClick skips
// nulls, so 15 is written and 0 leaves the column untouched.
QVariant positivo(const QVariant& v)
{
    return !v.isNull() && v.toInt() > 0 ? v : QVariant();
}

// The site's configuration with its contract: the contract attendance joins
// it (no contract, no row), the walk-in keeps the forms without one.
void carregaSublocacao(ClientDataSet* ds, int iLocal, bool bContrato)
{
    // With the left join a site without contract still gives its form columns, and the CC columns
    // come back null. With the inner join the same site gives an empty dataset, which contratoDe
    // reads as no contract.
    pRetornaDataSetServer(
        ds, QStringLiteral("SELECT CC.Status, CC.Dta_FinContrato, CC.ID_Empresa, CLS.Tipo_Prontuario,"
                           " CLS.ID_AnamProntuario, CLS.ID_FrmProntuario, CLS.Tipo_ExFisico, CLS.ID_AnamExFisico,"
                           " CLS.ID_FrmExFisico, CLS.Tipo_Audio, CLS.ID_AnamAudio, CLS.ID_FrmAudio, CLS.Tipo_ASO,"
                           " CLS.ID_FrmASO, CLS.Tipo_GuiaEnc, CLS.ID_FrmGuiaEnc FROM Cli_LotaSub CLS ")
                + (bContrato ? QStringLiteral("INNER JOIN") : QStringLiteral("LEFT OUTER JOIN"))
                + QStringLiteral(" Cli_Contratos CC ON CLS.ID_Contrato = CC.ID_Contrato WHERE CLS.ID_Lotacao = ")
                + QString::number(iLocal));
}

// A closed or empty dataset returns the default ContratoLido, and a null end date likewise leaves
// fim at its default, so the rules can tell a missing value from a read one.
ContratoLido contratoDe(const ClientDataSet* ds)
{
    ContratoLido c;
    if (!ds->Active() || ds->IsEmpty())
        return c;
    c.status = textoCampo(ds, "Status");
    const QVariant fim = fValorCampo(ds, "Dta_FinContrato");
    if (!fim.isNull())
        c.fim = fim.toDate();
    c.idEmpresa = fInteiroCampo(ds, "ID_Empresa", 0);
    return c;
}

// The field's value when the dataset has the field (null otherwise).
QVariant valorSeHouver(const ClientDataSet* ds, const char* campo)
{
    return ds->Active() && ds->FindField(QString::fromLatin1(campo)) ? fValorCampo(ds, campo) : QVariant();
}

// The form settings a dataset holds (the logged company has no Tipo_*:
// its forms are the defaults).
FormulariosFonte formulariosDe(const ClientDataSet* ds)
{
    // Missing fields come back as null. The Tipo_* values then turn into 0 through toInt, while
    // the ids stay variants, so a null id remains distinct from 0.
    const auto valor = [ds](const char* campo) { return valorSeHouver(ds, campo); };
    FormulariosFonte f;
    f.tipoProntuario = valor("Tipo_Prontuario").toInt();
    f.tipoExFisico = valor("Tipo_ExFisico").toInt();
    f.tipoASO = valor("Tipo_ASO").toInt();
    f.idAnamProntuario = valor("ID_AnamProntuario");
    f.idFrmProntuario = valor("ID_FrmProntuario");
    f.idAnamExFisico = valor("ID_AnamExFisico");
    f.idFrmExFisico = valor("ID_FrmExFisico");
    f.idFrmASO = valor("ID_FrmASO");
    return f;
}

// The attendances' server data module: a client's days overdue.
class TDMAtendimentosAtraso : public remote::ServerProxy {
public:
    // The proxy carries the server module's name, not the name of this C++ class, and the method
    // is called by its text name too. Renaming the C++ side must leave both strings alone.
    explicit TDMAtendimentosAtraso(remote::RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMAtendimentos")) { }
    QString fDiasAtrasoCliente(qint32 iID_Cliente) { return call<QString>("fDiasAtrasoCliente", iID_Cliente); }
};

} // namespace

// An empty answer becomes nullopt, which is not the same as zero days: "12" gives 12, "0" gives 0,
// and "" gives no value at all.
std::optional<int> fDiasAtrasoCliente(int iCliente)
{
    const QString dias = TDMAtendimentosAtraso(DM1->SQLConn).fDiasAtrasoCliente(iCliente);
    if (dias.isEmpty())
        return std::nullopt;
    return dias.toInt();
}

// The datasets are created before pMonta because pMonta binds the lookups to them.
TFrmNovoAtend::TFrmNovoAtend(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmNovoAtend"));
    SetCaption(QStringLiteral("Vemo® q5 - Incluindo Atendimento"));
    CdsFunc_Status = conjunto(this, "CdsFunc_Status");
    CdsFunc_Lotacoes = conjunto(this, "CdsFunc_Lotacoes");
    CdsLocais = conjunto(this, "CdsLocais");
    CdsLotacoes = conjunto(this, "CdsLotacoes");
    CdsCargos = conjunto(this, "CdsCargos");
    CdsCli_Sublocacao = conjunto(this, "CdsCli_Sublocacao");
    pMonta();
}

// Builds the controls and connects them without reading any data. The lookups stay without rows
// until FormShow opens their lists.
void TFrmNovoAtend::pMonta()
{
    resize(640, 430);
    auto* raiz = new QVBoxLayout(this);
    LbAtendimento = MakeLabel(this, "LbAtendimento", QStringLiteral("Incluindo Atendimento"));
    QFont titulo = LbAtendimento->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 3);
    LbAtendimento->setFont(titulo);
    LbAtendimento->setWordWrap(true);
    raiz->addWidget(LbAtendimento);
    LbCliente = MakeLabel(this, "LbCliente", QString());
    // Never shown to the user: the label is there to carry the client id in its Tag, which
    // fCliente reads.
    LbCliente->setVisible(false);

    GbxOcupacao = MakeNamed<QGroupBox>(this, "GbxOcupacao");
    GbxOcupacao->setTitle(QStringLiteral("Ocupação"));
    auto* g = new QGridLayout(GbxOcupacao);
    const auto rotulo = [&](const char* nome, const QString& texto, int linha) {
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        QLabel* l = MakeLabel(GbxOcupacao, nome, texto);
        h->addWidget(l);
        QLabel* a = MakeLabel(GbxOcupacao, (QByteArray(nome) + "_Obrig").constData(), QStringLiteral("*"));
        a->setStyleSheet(QStringLiteral("color: red;"));
        // The asterisks are collected so that RBtnConsultaClick can show or hide them together
        // when the kind of exam changes.
        LbObrigatorios << a;
        h->addWidget(a);
        h->addStretch(1);
        g->addLayout(h, 2 * linha, 0);
        return l;
    };
    LbLocais = rotulo("LbLocais", QStringLiteral("Estabelecimento"), 0);
    DBLkpCmbLocais = MakeNamed<DBLookupComboBox>(GbxOcupacao, "DBLkpCmbLocais");
    g->addWidget(DBLkpCmbLocais, 1, 0);
    LbLotacoes = rotulo("LbLotacoes", QStringLiteral("Ambiente de Trabalho"), 1);
    DBLkpCmbLotacoes = MakeNamed<DBLookupComboBox>(GbxOcupacao, "DBLkpCmbLotacoes");
    EdDsc_Lotacao = MakeNamed<QLineEdit>(GbxOcupacao, "EdDsc_Lotacao");
    // The lookup and the read-only edit share one grid cell. pExibeOcupacao keeps just one of them
    // visible, and the position's pair below works the same way.
    g->addWidget(DBLkpCmbLotacoes, 3, 0);
    g->addWidget(EdDsc_Lotacao, 3, 0);
    LbCargos = rotulo("LbCargos", QStringLiteral("Cargo"), 2);
    DBLkpCmbCargos = MakeNamed<DBLookupComboBox>(GbxOcupacao, "DBLkpCmbCargos");
    EdDsc_Cargo = MakeNamed<QLineEdit>(GbxOcupacao, "EdDsc_Cargo");
    g->addWidget(DBLkpCmbCargos, 5, 0);
    g->addWidget(EdDsc_Cargo, 5, 0);
    for (QLineEdit* e : {EdDsc_Lotacao, EdDsc_Cargo}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
    }
    // This is only the starting binding of the site lookup: pExibeOcupacao switches it between
    // CdsLocais and CdsFunc_Lotacoes.
    fLigaLista(DBLkpCmbLocais, CdsLocais, "ID_Local", "Nome_Estab");
    fLigaLista(DBLkpCmbLotacoes, CdsLotacoes, "ID_Lotacao", "Dsc_Amb");
    fLigaLista(DBLkpCmbCargos, CdsCargos, "ID_Cargo", "Dsc_Cargo");
    // The site list is loaded at show: dropping it down reads nothing more.
    pListaEscolha(DBLkpCmbLocais, [] {});
    // Workplaces and positions are read when their list is dropped down, because the rows depend
    // on what is chosen in the lookup before them.
    pListaEscolha(DBLkpCmbLotacoes, [this] { pCarregaLotacoes(); });
    pListaEscolha(DBLkpCmbCargos, [this] { pCarregaCargos(); });
    // Remembers the key held before the user picks, so that pLocalEscolhido can tell a real change
    // from choosing the same site again.
    connect(DBLkpCmbLocais, &DBLookupComboBox::dropDown, this, [this] { m_local = DBLkpCmbLocais->KeyValue(); });
    connect(DBLkpCmbLotacoes, &DBLookupComboBox::dropDown, this,
            [this] { m_lotacao = DBLkpCmbLotacoes->KeyValue(); });
    // QComboBox emits activated even when the same item is picked again, which is why the handlers
    // compare the key with the remembered one before clearing anything.
    connect(DBLkpCmbLocais, &QComboBox::activated, this, [this] { Guard([this] { pLocalEscolhido(); }); });
    connect(DBLkpCmbLotacoes, &QComboBox::activated, this, [this] { Guard([this] { pLotacaoEscolhida(); }); });
    raiz->addWidget(GbxOcupacao);

    GbxTipo_Atendimento = MakeNamed<QGroupBox>(this, "GbxTipo_Atendimento");
    GbxTipo_Atendimento->setTitle(QStringLiteral("Tipo de Atendimento"));
    auto* t = new QGridLayout(GbxTipo_Atendimento);
    // The Tag of each button holds its kind of exam. RBtnConsultaClick copies the checked button's
    // Tag to the group box, and BtnOkClick takes the kind from there.
    const auto botao = [&](const char* nome, const QString& texto, int codigo, int linha, int coluna) {
        auto* b = MakeNamed<QRadioButton>(GbxTipo_Atendimento, nome);
        b->setText(texto);
        SetTag(b, codigo);
        t->addWidget(b, linha, coluna);
        // clicked comes from the user's action and is not emitted by setChecked, so the handler
        // can treat it as a user's choice. Code that checks a button itself has to call
        // RBtnConsultaClick afterwards, as FormShow does.
        connect(b, &QRadioButton::clicked, this, [this] { Guard([this] { RBtnConsultaClick(true); }); });
        return b;
    };
    RBtnAdmissional = botao("RBtnAdmissional", QStringLiteral("Admissional"), teAdmissional, 0, 0);
    RBtnPeriodico = botao("RBtnPeriodico", QStringLiteral("Periódico"), tePeriodico, 1, 0);
    RBtnRetorno = botao("RBtnRetorno", QStringLiteral("Retorno ao Trabalho"), teRetornoTrabalho, 2, 0);
    RBtnMudanca = botao("RBtnMudanca", QStringLiteral("Mudança de Função"), teMudancaFuncao, 3, 0);
    RBtnDemissional = botao("RBtnDemissional", QStringLiteral("Demissional"), teDemissional, 0, 1);
    RBtnConsulta = botao("RBtnConsulta", QStringLiteral("Monitoração Pontual / Consulta"), teMonitoracao, 1, 1);
    RBtnComplementares = botao("RBtnComplementares", QStringLiteral("Complementares"), teComplementares, 2, 1);
    CkbExMedico = MakeNamed<QCheckBox>(GbxTipo_Atendimento, "CkbExMedico");
    CkbExMedico->setText(QStringLiteral("Sem Exame Médico"));
    QFont negrito = CkbExMedico->font();
    negrito.setBold(true);
    CkbExMedico->setFont(negrito);
    t->addWidget(CkbExMedico, 3, 1);
    RBtnAdmissional->setChecked(true);
    raiz->addWidget(GbxTipo_Atendimento);
    raiz->addStretch(1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    raiz->addLayout(botoes);
    // The call goes through the virtual BtnOkClick, so a derived dialog such as TFrmNovaGuiaEnc
    // runs its own confirmation from the same button.
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    // Result 2 means that nothing was written, and it is also used when an open attendance is
    // found. A confirmed row closes with 1.
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(2); });
}

// The opener must set this Tag before the dialog is shown, since FormShow starts by reading it.
int TFrmNovoAtend::fCliente() const
{
    return Tag(LbCliente);
}

// Read from the current row of DM1->CdsFuncionarios on every call, so that cursor must stay on the
// same employee while the dialog is open. TFrmNovaGuiaEnc overrides this with its own source.
int TFrmNovoAtend::fFuncionario() const
{
    return fInteiroCampo(DM1->CdsFuncionarios, "ID_Pessoa", 0);
}

// The mode has no flag of its own: it is the list bound to the site lookup. Rebinding that lookup
// therefore also changes what BtnOkClick reads and writes.
bool TFrmNovoAtend::fFonteOcupacao() const
{
    return DBLkpCmbLocais->ListDataSet() == CdsFunc_Lotacoes;
}

// RBtnConsultaClick looks for the checked button in this list, so a button missing from it would
// never pass its kind to the group box.
QList<QRadioButton*> TFrmNovoAtend::fBotoes() const
{
    return {RBtnAdmissional, RBtnPeriodico, RBtnRetorno, RBtnMudanca, RBtnDemissional, RBtnConsulta,
            RBtnComplementares};
}

// Returns whether the employee has an active admission, Status "0", and leaves the detail in the
// Tag of CdsFunc_Lotacoes: 0 for no active admission, 1 for occupations loaded, 2 for an active
// admission without workplace. An active row with ID_Lotacao 14 gives Tag 1, and with ID_Lotacao 0
// or null it gives Tag 2.
bool TFrmNovoAtend::fCarregaStatus(int iCliente, int iFuncionario)
{
    pExecFuncionario(CdsFunc_Status, iCliente, iFuncionario, 2);
    // Reset before the checks, so a result from an earlier load does not remain when the employee
    // has no active admission.
    SetTag(CdsFunc_Lotacoes, 0);
    const bool ativa = !CdsFunc_Status->IsEmpty() && textoCampo(CdsFunc_Status, "Status") == QStringLiteral("0");
    if (ativa) {
        if (fInteiroCampo(CdsFunc_Status, "ID_Lotacao", 0) < 1) {
            SetTag(CdsFunc_Lotacoes, 2);
        } else {
            pExecLotacoes_Funcionario(CdsFunc_Lotacoes, iCliente, iFuncionario,
                                      fInteiroCampo(CdsFunc_Status, "ID_Admissao", 0));
            SetTag(CdsFunc_Lotacoes, 1);
        }
    }
    return ativa;
}

// Fills the site list with the client itself as ID_Local 0, followed by its active sites. Both
// statements return the same columns, so later reads of map, contract and coordinator work on
// either one.
void TFrmNovoAtend::pCarregaLocais(int iCliente, bool bParceiro)
{
    // The company's name is read with it.
    if (bParceiro) {
        // Map, contract and coordinator are fixed at 0 here, so fMapaLocal returns 0 and the
        // workplaces and positions come from the client's own registers.
        pRetornaDataSetServer(
            CdsLocais,
            QStringLiteral("SELECT 0 AS ID_Local, P.Nome AS Nome_Estab, 0 AS ID_MapRisco, 0 AS ID_Contrato,"
                           " 0 AS ID_MedCoord, '0' AS Cod_Estab FROM Pessoas P WHERE P.ID_Pessoa = %1"
                           " UNION SELECT CL.ID_Lotacao AS ID_Local, CL.Descricao AS Nome_Estab, 0 AS ID_MapRisco,"
                           " 0 AS ID_Contrato, 0 AS ID_MedCoord, CL.codAmb AS Cod_Estab FROM Cli_Lotacoes CL"
                           " INNER JOIN Cli_LotaSub CLS ON CL.ID_Lotacao = CLS.ID_Lotacao"
                           " WHERE CL.ID_Cliente = %1 AND CL.Status = 0 AND CL.Tipo_Lotacao = 1"
                           " ORDER BY Nome_Estab")
                .arg(iCliente));
        return;
    }
    // The client's own row needs a match in Cli_AD, which supplies its map and contract. The maps
    // are joined with an outer join, so a site without one stays in the list with a null
    // coordinator.
    pRetornaDataSetServer(
        CdsLocais,
        QStringLiteral("SELECT 0 AS ID_Local, P.Nome AS Nome_Estab, CA.ID_MapRisco, CA.ID_Contrato, CMR.ID_MedCoord,"
                       " '0' AS Cod_Estab FROM Pessoas P INNER JOIN Cli_AD CA ON CA.ID_Cliente = P.ID_Pessoa"
                       " LEFT OUTER JOIN Cli_MapRiscos CMR ON CA.ID_MapRisco = CMR.ID_MapRisco"
                       " WHERE P.ID_Pessoa = %1"
                       " UNION SELECT CL.ID_Lotacao AS ID_Local, CL.Descricao AS Nome_Estab, CLS.ID_MapRisco,"
                       " CLS.ID_Contrato, CMR.ID_MedCoord, CL.codAmb AS Cod_Estab FROM Cli_Lotacoes CL"
                       " INNER JOIN Cli_LotaSub CLS ON CL.ID_Lotacao = CLS.ID_Lotacao"
                       " LEFT OUTER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CLS.ID_MapRisco"
                       " WHERE CL.ID_Cliente = %1 AND CL.Status = 0 AND CL.Tipo_Lotacao = 1 ORDER BY Nome_Estab")
            .arg(iCliente));
}

// Loads the client's settings, then the employee's status, then the sites, and from these decides
// which occupation is shown and which kinds can be chosen.
void TFrmNovoAtend::FormShow()
{
    const int cliente = fCliente();
    // Comes before the tests on DM1->CdsCli_Cfg below, whose Atendimento field decides whether the
    // contract rules apply.
    pSetCli_Cfg(cliente);
    const bool ativa = fCarregaStatus(cliente, fFuncionario());
    // An active admission without workplace blocks the confirmation. The disabled BtnOk is also
    // used further down to disable the admission exam.
    if (Tag(CdsFunc_Lotacoes) == 2) {
        BtnOk->setEnabled(false);
        LbAtendimento->setText(QStringLiteral("ATENÇÂO : Funcionário sem lotação dentro do registro de admissão."));
        LbAtendimento->setStyleSheet(QStringLiteral("color: red;"));
    }
    pCarregaLocais(cliente, false);
    const bool contrato = textoCampo(DM1->CdsCli_Cfg, "Atendimento") == QStringLiteral("0");
    // The current occupation is shown only to a contract client with occupations loaded; every
    // other case starts with the free choice.
    pExibeOcupacao(contrato && Tag(CdsFunc_Lotacoes) == 1);
    if (contrato) {
        // For a contract client the periodic exam needs an active admission, and the loop below
        // gives its state to four other kinds. Without an admission this leaves the admission exam
        // and the complementary exams; a client without contract keeps the periodic exam and those
        // four available.
        RBtnPeriodico->setEnabled(ativa);
        GbxOcupacao->setEnabled(Tag(CdsFunc_Lotacoes) < 2);
    }
    RBtnAdmissional->setEnabled(BtnOk->isEnabled());
    if (contrato && RBtnPeriodico->isEnabled())
        RBtnPeriodico->setChecked(true);
    for (QRadioButton* b : {RBtnRetorno, RBtnMudanca, RBtnDemissional, RBtnConsulta})
        b->setEnabled(RBtnPeriodico->isEnabled());
    // Passing false brings the Tag, the check box and the asterisks up to date without showing the
    // occupation again, which was already done above.
    RBtnConsultaClick(false);
}

// Brings the form into line with the checked kind. With bUsuario false it stops after the Tag, the
// check box state and the asterisks, so a refresh from code does not replace the place the user
// has chosen.
void TFrmNovoAtend::RBtnConsultaClick(bool bUsuario)
{
    for (QRadioButton* b : fBotoes())
        if (b->isChecked())
            SetTag(GbxTipo_Atendimento, Tag(b));
    const int tipo = Tag(GbxTipo_Atendimento);
    CkbExMedico->setEnabled(tipo == tePeriodico);
    // The asterisks follow the same limit, kinds below teComplementares, that BtnOkClick uses to
    // demand site, workplace and position. Change both together.
    for (QLabel* a : LbObrigatorios)
        a->setVisible(tipo < teComplementares);
    if (!bUsuario)
        return;
    // Leaving the periodic exam clears the mark, so it does not come back already checked when the
    // user returns to that kind.
    if (!CkbExMedico->isEnabled())
        CkbExMedico->setChecked(false);
    // A change of function always opens the free choice, since the current occupation is not the
    // one being registered. The other kinds go back to the rule used in FormShow.
    if (tipo == teMudancaFuncao)
        pExibeOcupacao(false);
    else
        pExibeOcupacao(textoCampo(DM1->CdsCli_Cfg, "Atendimento") == QStringLiteral("0")
                       && Tag(CdsFunc_Lotacoes) == 1);
}

// Switches between the two modes: true binds the sites to the employee's occupations and shows
// read-only texts, false binds them to the client's sites and shows the lookups. fFonteOcupacao
// answers according to this binding.
void TFrmNovoAtend::pExibeOcupacao(bool bOcupacao)
{
    if (bOcupacao) {
        fLigaLista(DBLkpCmbLocais, CdsFunc_Lotacoes, "ID_Local", "Nome_Estab");
        DBLkpCmbLocais->SetKeyValue(fValorCampo(CdsFunc_Lotacoes, "ID_Local"));
        pPreencheOcupacao();
    } else {
        fLigaLista(DBLkpCmbLocais, CdsLocais, "ID_Local", "Nome_Estab");
        // Key 0 is the client's own row in CdsLocais.
        DBLkpCmbLocais->SetKeyValue(0);
        // Applies only while no list has been opened yet: the blank rows give both lookups
        // something to show before the first drop-down.
        if (!CdsLotacoes->Active()) {
            pEsvaziaLotacoes();
            pEsvaziaCargos();
        }
    }
    DBLkpCmbLotacoes->setVisible(!bOcupacao);
    DBLkpCmbCargos->setVisible(!bOcupacao);
    EdDsc_Lotacao->setVisible(bOcupacao);
    EdDsc_Cargo->setVisible(bOcupacao);
}

// Shows the current row of CdsFunc_Lotacoes and does not search for one, so the caller must have
// the cursor in place. A description "Escritório" with code "12" becomes "Escritório (12)".
void TFrmNovoAtend::pPreencheOcupacao()
{
    EdDsc_Lotacao->setText(textoCampo(CdsFunc_Lotacoes, "Dsc_Amb") + QStringLiteral(" (")
                           + textoCampo(CdsFunc_Lotacoes, "codAmb") + u')');
    EdDsc_Cargo->setText(textoCampo(CdsFunc_Lotacoes, "Dsc_Cargo") + QStringLiteral(" (")
                         + textoCampo(CdsFunc_Lotacoes, "Cod_Cargo") + u')');
}

// Leaves one row with id -1 and empty texts, so the lookup has a valid key that displays nothing.
// BtnOkClick tests the displayed text, so this row counts as not filled in.
void TFrmNovoAtend::pEsvaziaLotacoes()
{
    pRetornaDataSetServer(CdsLotacoes,
                          QStringLiteral("SELECT -1 AS ID_Lotacao, '' AS Descricao, '' AS codAmb, '' AS Dsc_Amb"));
}

// The same blank row for the positions; its columns match those pCarregaCargos returns.
void TFrmNovoAtend::pEsvaziaCargos()
{
    pRetornaDataSetServer(CdsCargos,
                          QStringLiteral("SELECT -1 AS ID_Cargo, '' AS Descricao, '' AS Cod_Cargo, '' AS Dsc_Cargo"));
}

// Returns the risk map of the chosen site, or 0 when the list is closed, the site is not in it or
// it has no map. Locate also moves the list's cursor to that site.
int TFrmNovoAtend::fMapaLocal() const
{
    ClientDataSet* locais = DBLkpCmbLocais->ListDataSet();
    if (!locais || !locais->Active() || !locais->Locate(QStringLiteral("ID_Local"), DBLkpCmbLocais->KeyValue()))
        return 0;
    return fInteiroCampo(locais, "ID_MapRisco", 0);
}

// Loads the workplaces for the chosen site. Nothing is read without a site, nor in occupation
// mode, where the workplace comes from the employee's row.
void TFrmNovoAtend::pCarregaLotacoes()
{
    if (DBLkpCmbLocais->currentText().isEmpty() || fFonteOcupacao())
        return;
    // In SQL, joining text with a null gives null, so the code goes through COALESCE to keep the
    // description of a workplace without code.
    const QString nome = QStringLiteral("CASE WHEN COALESCE(CL.Descricao, '') = '' THEN '' ELSE CL.Descricao || ' ('"
                                        " || COALESCE(CL.codAmb, '') || ')' END AS Dsc_Amb");
    const int mapa = fMapaLocal();
    // A site with a map offers the workplaces registered in that map. Without one the list comes
    // from the client's register by establishment, where a null establishment counts as 0:
    // choosing the client itself, key 0, lists the workplaces tied to no site.
    if (mapa > 0) {
        pRetornaDataSetServer(
            CdsLotacoes,
            QStringLiteral("SELECT CMRL.ID_Lotacao, CL.Descricao, CL.codAmb, ") + nome
                + QStringLiteral(" FROM Cli_MRLotacoes CMRL INNER JOIN Cli_Lotacoes CL ON CMRL.ID_Lotacao ="
                                 " CL.ID_Lotacao AND CL.Status = 0 AND (CL.Tipo_Lotacao = 2 OR CL.Cod_Setor = 'AmbTrab')"
                                 " WHERE CMRL.ID_MapRisco = %1 AND CMRL.Status < 2 ORDER BY Descricao")
                      .arg(mapa));
    } else {
        pRetornaDataSetServer(
            CdsLotacoes,
            QStringLiteral("SELECT CL.ID_Lotacao, CL.Descricao, CL.codAmb, ") + nome
                + QStringLiteral(" FROM Cli_Lotacoes CL WHERE CL.ID_Cliente = %1 AND CL.Tipo_Lotacao = 2"
                                 " AND COALESCE(CL.ID_Estabelecimento, 0) = %2 AND CL.Status = 0 ORDER BY Descricao")
                      .arg(fCliente())
                      .arg(DBLkpCmbLocais->KeyValue().toInt()));
    }
}

// Loads the positions once a workplace is shown. With a map they are limited to that map and
// workplace; without one the client's active positions are listed whatever the workplace.
void TFrmNovoAtend::pCarregaCargos()
{
    if (DBLkpCmbLotacoes->currentText().isEmpty())
        return;
    const QString nome = QStringLiteral("CASE WHEN COALESCE(CG.Descricao, '') = '' THEN '' ELSE CG.Descricao || ' ('"
                                        " || COALESCE(CG.Cod_Cargo, '') || ')' END AS Dsc_Cargo");
    const int mapa = fMapaLocal();
    if (mapa > 0) {
        pRetornaDataSetServer(
            CdsCargos, QStringLiteral("SELECT CMRC.ID_Cargo, CG.Descricao, CG.Cod_Cargo, ") + nome
                           + QStringLiteral(" FROM Cli_MRCargos CMRC INNER JOIN Cli_Cargos CG ON CMRC.ID_Cargo ="
                                            " CG.ID_Cargo AND CG.Status = 0 WHERE CMRC.ID_MapRisco = %1"
                                            " AND CMRC.ID_Lotacao = %2 AND CMRC.Status < 2 ORDER BY Descricao")
                                 .arg(mapa)
                                 .arg(DBLkpCmbLotacoes->KeyValue().toInt()));
    } else {
        pRetornaDataSetServer(CdsCargos, QStringLiteral("SELECT CG.ID_Cargo, CG.Descricao, CG.Cod_Cargo, ") + nome
                                             + QStringLiteral(" FROM Cli_Cargos CG WHERE CG.ID_Cliente = %1"
                                                              " AND CG.Status = 0 ORDER BY Descricao")
                                                   .arg(fCliente()));
    }
}

// Handles a site choice: choosing the same site again changes nothing, while a new one clears the
// workplace and position, which belonged to the previous site.
void TFrmNovoAtend::pLocalEscolhido()
{
    const QVariant local = DBLkpCmbLocais->KeyValue();
    if (local == m_local)
        return;
    m_local = local;
    // In occupation mode the site picks one of the employee's own occupations, so only the two
    // texts need refreshing.
    if (fFonteOcupacao()) {
        pPreencheOcupacao();
        return;
    }
    // Forgetting the last workplace makes the next choice count as a change, even if its id equals
    // the previous one.
    m_lotacao = QVariant();
    pEsvaziaLotacoes();
    pEsvaziaCargos();
    // The keys are set after the lists are emptied, because -1 exists only in the blank rows.
    DBLkpCmbLotacoes->SetKeyValue(-1);
    DBLkpCmbCargos->SetKeyValue(-1);
}

void TFrmNovoAtend::pLotacaoEscolhida()
{
    const QVariant lotacao = DBLkpCmbLotacoes->KeyValue();
    if (lotacao == m_lotacao)
        return;
    m_lotacao = lotacao;
    // The position is cleared for every client, but its list is emptied only when Atendimento is
    // "0".
    DBLkpCmbCargos->SetKeyValue(-1);
    if (textoCampo(DM1->CdsCli_Cfg, "Atendimento") == QStringLiteral("0"))
        pEsvaziaCargos();
}

// The value decides between contract, partner and walk-in rules in BtnOkClick, and is also stored
// in the new row.
int TFrmNovoAtend::fAtendimentoConfirmacao() const
{
    return fInteiroCampo(DM1->CdsCli_Cfg, "Atendimento", 0);
}

// BtnOkClick appends, applies and, on failure, undoes the row in this dataset, so it must have the
// fields written there.
ClientDataSet* TFrmNovoAtend::fListaDestino() const
{
    return DM1->CdsAtendimentos;
}

int TFrmNovoAtend::fUnidadeAtendimento() const
{
    return fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa", 0);
}

void TFrmNovoAtend::pRecarregaAtendimentos()
{
    pReabreDataSet(DM1->CdsAtendimentos);
}

// Confirms in four stages: checks the required fields, gathers the data and the reads the rules
// may need, obtains the verdict of fVerificaConfirmacao, then fills, posts and applies the row.
// Refusals leave by exception, so the dialog stays open with the user's choices. Only the last
// stage touches the destination dataset, and its catch block removes the row if anything fails.
void TFrmNovoAtend::BtnOkClick()
{
    // Takes the checked button into the Tag once more before the kind is read; false keeps the
    // chosen place as it is.
    RBtnConsultaClick(false);
    pConfereEmpresaFuncionario();
    const int tipo = Tag(GbxTipo_Atendimento);
    const int cliente = fCliente();
    const int funcionario = fFuncionario();
    const bool ocupacao = fFonteOcupacao();
    ClientDataSet* fonteLocal = DBLkpCmbLocais->ListDataSet();

    // The tests look at the displayed text and not at the key, because the blank row has the key
    // -1, which is not null.
    if (tipo < teComplementares && DBLkpCmbLocais->currentText().isEmpty()) {
        // Focus is set first because MsgBoxAbort leaves the method.
        DBLkpCmbLocais->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do estabelecimento."));
    }
    int lotacao = 0;
    int cargo = 0;
    if (!ocupacao) {
        if (tipo < teComplementares && DBLkpCmbLotacoes->currentText().isEmpty()) {
            DBLkpCmbLotacoes->setFocus();
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do ambiente de trabalho."));
        }
        if (tipo < teComplementares && DBLkpCmbCargos->currentText().isEmpty()) {
            DBLkpCmbCargos->setFocus();
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da cargo."));
        }
        // Reached without a workplace only by the kinds that do not demand one. A position counts
        // only together with a workplace, and qMax turns the blank key -1 into 0, meaning none.
        if (!DBLkpCmbLotacoes->currentText().isEmpty()) {
            lotacao = qMax(0, DBLkpCmbLotacoes->KeyValue().toInt());
            if (!DBLkpCmbCargos->currentText().isEmpty())
                cargo = qMax(0, DBLkpCmbCargos->KeyValue().toInt());
        }
    } else {
        lotacao = fInteiroCampo(CdsFunc_Lotacoes, "ID_Lotacao", 0);
        cargo = fInteiroCampo(CdsFunc_Lotacoes, "ID_Cargo", 0);
    }
    // The site shown: its row in the list the lookup shows.
    const bool localMostrado = !DBLkpCmbLocais->currentText().isEmpty();
    // A local of 0 can mean the client's own site or no site at all, so localMostrado has to be
    // kept beside it: ID_Local 0 is written in the first case and left out in the second.
    const int local = localMostrado ? DBLkpCmbLocais->KeyValue().toInt() : 0;
    // Places the cursor on the chosen site, since contract, map and coordinator are later read
    // from the current row of fonteLocal.
    if (localMostrado)
        fonteLocal->Locate(QStringLiteral("ID_Local"), local);

    pAlertasCliente(cliente, funcionario, 1);

    DadosConfirmacao d;
    d.tipoExame = tipo;
    d.atendimento = fAtendimentoConfirmacao();
    // The partner's data is fetched only for a partner attendance; otherwise the default stands in
    // and its fields are not written.
    const ParceiroAtendimento parceiro = d.atendimento == raParceiro ? fParceiroAtendimento() : ParceiroAtendimento{};
    d.bloqueadoParceiro = parceiro.bloqueado;
    d.fonteOcupacao = ocupacao;
    // A reference into d, still used after the verdict when the admission is written to the row
    // and to the command.
    StatusFuncionario& s = d.status;
    s.existe = CdsFunc_Status->Active() && !CdsFunc_Status->IsEmpty();
    if (s.existe) {
        s.status = textoCampo(CdsFunc_Status, "Status");
        s.obito = textoCampo(CdsFunc_Status, "Obito");
        s.afastado = textoCampo(CdsFunc_Status, "Afastado");
        s.idAdmissao = fValorCampo(CdsFunc_Status, "ID_Admissao");
        s.idEstabilidade = fInteiroCampo(CdsFunc_Status, "ID_Estabilidade", 0);
        s.idLotacao = fInteiroCampo(CdsFunc_Status, "ID_Lotacao", 0);
    }
    // Filled only in occupation mode; in free choice the rules receive the default occupation
    // together with the chosen ids below.
    if (ocupacao) {
        d.ocupacao.idLocal = fInteiroCampo(CdsFunc_Lotacoes, "ID_Local", 0);
        d.ocupacao.idLotacao = lotacao;
        d.ocupacao.idCargo = cargo;
        d.ocupacao.idMapRisco = fValorCampo(CdsFunc_Lotacoes, "ID_MapRisco");
        d.ocupacao.idMapRiscoSub = fValorCampo(CdsFunc_Lotacoes, "ID_MapRiscoSub");
        d.ocupacao.idOcupacao = fValorCampo(CdsFunc_Lotacoes, "ID_Ocupacao");
    }
    d.mapaCliente = fValorCampo(DM1->CdsCli_Cfg, "ID_MapRisco");
    d.bloqueado = textoCampo(DM1->CdsCli_Cfg, "Bloqueado");
    d.bloqCliInadimpl = textoCampo(DM1->CdsCfgConn, "BloqCli_Inadimpl");
    d.diasBloqCli = fInteiroCampo(DM1->CdsCfgConn, "Dias_BloqCli", 0);
    d.idLocal = local;
    d.idLotacao = lotacao;
    d.idCargo = cargo;
    d.contratoLocal = localMostrado ? fInteiroCampo(fonteLocal, "ID_Contrato", 0) : 0;
    d.contratoCliente = fInteiroCampo(DM1->CdsCli_Cfg, "ID_Contrato", 0);
    // Today's date comes from this machine's clock, not from the server.
    d.hoje = QDate::currentDate();

    const QString cli = QString::number(cliente);
    const QString func = QString::number(funcionario);
    // These reads run only if fVerificaConfirmacao calls them, which spares server queries for
    // cases that do not need them. The lambdas capture locals by reference, so l must not outlive
    // this method.
    LeiturasConfirmacao l;
    l.cargoNoMapa = [&](int mapa) {
        return fExisteServer(QStringLiteral("SELECT ID_Cargo FROM Cli_MRCargos WHERE ID_MapRisco = %1"
                                            " AND ID_Lotacao = %2 AND ID_Cargo = %3")
                                 .arg(mapa)
                                 .arg(lotacao)
                                 .arg(cargo),
                             QStringLiteral("ID_Cargo"), QString());
    };
    l.diasAtraso = [&]() { return fDiasAtrasoCliente(cliente); };
    l.atendimentoAberto = [&] {
        return fExisteServer(QStringLiteral("SELECT ID_Atendimento FROM Atendimentos WHERE ID_Cliente = ") + cli
                                 + QStringLiteral(" AND ID_Funcionario = ") + func + QStringLiteral(" AND Status = 0"),
                             QStringLiteral("ID_Atendimento"), QString());
    };
    l.atendimentoDaAdmissao = [&](int admissao) {
        return fExisteServer(QStringLiteral("SELECT ID_Atendimento FROM Atendimentos WHERE ID_Cliente = ") + cli
                                 + QStringLiteral(" AND ID_Funcionario = ") + func
                                 + QStringLiteral(" AND ID_Admissao = ") + QString::number(admissao),
                             QStringLiteral("ID_Atendimento"), QString());
    };
    // True when site, workplace and position together match one of the employee's loaded
    // occupations. With the dataset closed there is nothing to compare, and the answer is false.
    l.mesmoLugar = [&] {
        if (!CdsFunc_Lotacoes->Active())
            return false;
        return CdsFunc_Lotacoes->Locate(QStringLiteral("ID_Local;ID_Lotacao;ID_Cargo"), {local, lotacao, cargo});
    };
    // The row loaded here has a second use: for a contract attendance at a site the forms are
    // later taken from CdsCli_Sublocacao, which is reloaded below only for the other kinds of
    // attendance.
    l.contratoLocal = [&] {
        carregaSublocacao(CdsCli_Sublocacao, local, true);
        return contratoDe(CdsCli_Sublocacao);
    };
    // Answers from the client settings already loaded, without another query.
    l.contratoCliente = [&] {
        ContratoLido c;
        c.status = textoCampo(DM1->CdsCli_Cfg, "Status");
        const QVariant fim = fValorCampo(DM1->CdsCli_Cfg, "Dta_FinContrato");
        if (!fim.isNull())
            c.fim = fim.toDate();
        c.idEmpresa = fInteiroCampo(DM1->CdsCli_Cfg, "ID_Empresa", 0);
        return c;
    };
    l.pergunta = [](const QString& texto) { return Confirma(texto); };

    const ResultadoConfirmacao r = fVerificaConfirmacao(d, l);
    // Recusa and Desistiu depend on MsgBoxAbort and Abort throwing: a plain return from them would
    // fall through to writing the row.
    switch (r.tipo) {
    case ResultadoConfirmacao::Recusa:
        MsgBoxAbort(r.mensagem);
        break;
    case ResultadoConfirmacao::Desistiu:
        Abort();
        break;
    // The employee already has an attendance open, so the list is reloaded to show it and the
    // dialog closes with 2, writing nothing.
    case ResultadoConfirmacao::AtendimentoAberto:
        MsgBox(r.mensagem);
        pRecarregaAtendimentos();
        done(2);
        return;
    case ResultadoConfirmacao::Segue:
        break;
    }
    // A partner attendance at a site takes its forms as the walk-in does.
    if (d.atendimento != raContrato && local > 0)
        carregaSublocacao(CdsCli_Sublocacao, local, false);
    // From here on the site's settings are closed on every way out, exceptions included. They must
    // stay open until the forms have been read.
    const auto fecha = qScopeGuard([this] { pFechaCDSTmp(CdsCli_Sublocacao); });

    // The new row.
    ClientDataSet* a = fListaDestino();
    const int origem = fOrigem();
    // The reception takes the place's contract, map and occupation for every
    // kind; the employee record for the kinds below 7 only.
    const bool todosTipos = origem == 0;
    const int unidade = fUnidadeAtendimento();
    // Null values are skipped, so a column without value stays as Append left it.
    const auto campo = [a](const char* nome, const QVariant& valor) {
        if (!valor.isNull())
            a->FieldByName(QString::fromLatin1(nome))->SetValue(valor);
    };
    const int empresaLogada = fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa", 0);
    const int app = DM1->SQLConnQRTN->Tag();
    a->Append();
    try {
        campo("ID_Cliente", cliente);
        campo("ID_Funcionario", funcionario);
        // The number is obtained before posting because the opening command built below needs it
        // as well as the row.
        const int id = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Atendimento"));
        campo("ID_Atendimento", id);
        // The company of the contract found by the rules takes precedence; without one,
        // empresaContrato 0, the logged company is used.
        campo("ID_Empresa", r.empresaContrato > 0 ? r.empresaContrato : empresaLogada);
        campo("ID_UnidAtend", unidade);
        campo("Tipo_Exame", tipo);
        campo("ordExame", fOrdExame(tipo));
        // A starting value, which fLotaNova replaces below for the kinds that take the place's
        // contract and map.
        campo("Lota_Nova", 1);
        if (localMostrado)
            campo("ID_Local", local);
        if (lotacao > 0)
            campo("ID_Lotacao", lotacao);
        if (cargo > 0)
            campo("ID_Cargo", cargo);
        if (tipo < teMonitoracao && s.admissaoAtiva())
            campo("ID_Admissao", positivo(s.idAdmissao));
        // The contract and the map of the place (kinds below 7 from here).
        QVariant contrato = 0;
        QVariant mapa = 0;
        if (tipo < teMonitoracao || todosTipos) {
            if (ocupacao)
                campo("ID_Ocupacao", positivo(fValorCampo(CdsFunc_Lotacoes, "ID_Ocupacao")));
            // Inside this block origem is the dataset that supplies contract and map, hiding the
            // integer of the same name that goes to Orig_Registro. The client settings serve only
            // a current occupation at local 0; a free choice or a site above 0 uses the row of the
            // site list.
            const ClientDataSet* origem = !ocupacao || local > 0 ? fonteLocal : DM1->CdsCli_Cfg;
            contrato = fValorCampo(origem, "ID_Contrato");
            // An occupation registered before the map takes the map it was
            // found in: without it the attendance would get no exams.
            mapa = r.mapaOcupacao.isNull() ? fValorCampo(origem, "ID_MapRisco") : r.mapaOcupacao;
            // Reads ID_Admissao back from the row, so it has to come after that field is written;
            // without an active admission it sees the column unset.
            a->FieldByName(QStringLiteral("Lota_Nova"))
                ->SetAsInteger(fLotaNova(tipo, a->FieldByName(QStringLiteral("ID_Admissao"))->Value()));
        }
        campo("Resultado", 0);
        FormulariosEscolhidos forms;
        if (tipo < teComplementares) {
            // The forms start from the site's settings, or the client's when local is 0, and the
            // logged company's are passed as the defaults.
            const ClientDataSet* fonte = local > 0 ? CdsCli_Sublocacao : DM1->CdsCli_Cfg;
            forms = fEscolheFormularios(formulariosDe(fonte), formulariosDe(DM1->CdsEmpConn));
            campo("ID_FrmProntuario", forms.idFrmProntuario);
            campo("ID_FrmExFisico", forms.idFrmExFisico);
            campo("ID_FrmASO", forms.idFrmASO);
        }
        campo("ID_MapRisco", positivo(mapa));
        // A partner attendance takes the technical head and the coordinator from the partner.
        // Otherwise they come from the logged company and from the chosen site's row.
        if (d.atendimento == raParceiro) {
            campo("ID_Prestadora", positivo(parceiro.id));
            campo("ID_RespTecnico", positivo(parceiro.respTecnico));
            campo("ID_MedCoord", positivo(parceiro.medCoord));
        } else {
            campo("ID_RespTecnico", positivo(valorSeHouver(DM1->CdsEmpConn, "ID_RespTecnico")));
            if (localMostrado)
                campo("ID_MedCoord", positivo(fValorCampo(fonteLocal, "ID_MedCoord")));
        }
        campo("Tipo_UnidAtend", app == 3 ? 1 : 0);
        campo("Orig_Registro", origem);
        campo("App", app);
        campo("Atendimento", d.atendimento);
        campo("Dta_IniAtend", QDateTime::currentDateTime());
        // Computed once, so the row and the opening command carry the same value.
        const int eSocial = fESocialAtendimento(textoCampo(DM1->CdsCfgConn, "gerEveSocial"),
                                                textoCampo(DM1->CdsCli_Cfg, "eSocial"));
        campo("eSocial", eSocial);
        campo("Status", 0);
        campo("ID_Usu_Cad", fIDUsuarioLogado());

        // Stays empty for the kinds from teComplementares on, which are applied without an opening
        // command.
        QString comando;
        if (tipo < teComplementares) {
            ComandoAbertura c;
            // Company, site, workplace and position are read back from the row, so the command
            // repeats what is being stored, including columns left unset.
            c.idEmpresa = a->FieldByName(QStringLiteral("ID_Empresa"))->Value();
            c.tipoExame = tipo;
            // The mark counts only while the box is enabled, that is for a periodic exam.
            c.semExameMedico = CkbExMedico->isEnabled() && CkbExMedico->isChecked() ? 1 : 0;
            c.idUnidAtend = unidade;
            c.idFuncionario = funcionario;
            c.statusAdmissao = s.existe ? QVariant(s.status) : QVariant();
            c.idAtendimento = id;
            c.idAnamProntuario = forms.idAnamProntuario;
            c.idFrmProntuario = forms.idFrmProntuario;
            c.idAnamExFisico = forms.idAnamExFisico;
            c.idCliente = cliente;
            c.idLocal = a->FieldByName(QStringLiteral("ID_Local"))->Value();
            // The command receives 0 where contract or map is null, whereas the row simply leaves
            // ID_MapRisco unset when there is no positive map.
            c.idContrato = contrato.isNull() ? QVariant(0) : contrato;
            c.idMapRisco = mapa.isNull() ? QVariant(0) : mapa;
            c.parOcupacao = r.parOcupacao;
            c.idLotacao = a->FieldByName(QStringLiteral("ID_Lotacao"))->Value();
            c.idCargo = a->FieldByName(QStringLiteral("ID_Cargo"))->Value();
            c.atendimento = d.atendimento;
            c.eSocial = eSocial;
            c.ordExame = fOrdExame(tipo);
            c.origem = origem;
            c.app = app;
            c.valExCompl = valorSeHouver(DM1->CdsCfgConn, "Val_ExCompl");
            c.valDemReint = valorSeHouver(DM1->CdsCfgConn, "Val_DemReint");
            c.idUsuario = fIDUsuarioLogado();
            comando = fComandoAbertura(c);
        }
        // The display fields are filled before Post, while the row is still in edit.
        pCamposExibicao(a, local, ocupacao);
        a->Post();
        // The command sits in this shared Hint only while ApplyUpdates runs. The guard clears it
        // on success and on failure, so it does not linger for a later operation.
        mainWindowState().CpgModulos.Hint = comando;
        const auto limpa = qScopeGuard([] { mainWindowState().CpgModulos.Hint.clear(); });
        // Zero errors are tolerated: any refused record makes the count positive, and Abort then
        // leads to the cleanup below.
        if (a->ApplyUpdates(0) > 0)
            Abort();
    } catch (...) {
        // A refused opening leaves no row in the list.
        if (a->IsEditing())
            a->Cancel();
        // Cancel drops a row that was not yet posted. After Post the row is already in the change
        // log, and CancelUpdates is needed to remove it, along with any other pending change in
        // the dataset.
        if (a->ChangeCount() > 0)
            a->CancelUpdates();
        // Passed on so that the caller's guard deals with it; done(1) is not reached and the
        // dialog stays open.
        throw;
    }
    a->FieldByName(QStringLiteral("Dta_Cad"))->SetTag(0);
    pAposConfirmar();
    done(1);
}

// Closing the lists makes the next opening start afresh: pExibeOcupacao puts in the blank rows
// only when CdsLotacoes is closed.
void TFrmNovoAtend::FormClose()
{
    for (ClientDataSet* ds : {CdsFunc_Status, CdsCargos, CdsLotacoes, CdsLocais, CdsFunc_Lotacoes})
        ds->Close();
    // Needed besides the guard in BtnOkClick, since a refusal leaves that method before the guard
    // exists and may leave this dataset open.
    pFechaCDSTmp(CdsCli_Sublocacao);
}

} // namespace vemo

#include "moc_UNovoAtend.cpp"
