#include "UAtend_AcVisual.h"

#include "UAtendAcVisualRegras.h"

#include "core/MainWindowState.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPacotes.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"
#include "core/rules/UAcuidadeVisual.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FieldLink.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

using namespace clinic;

namespace {

// The exam's rows: their server's rows, the changes sent with the main
// window's owner data, the server's refusal raised as a database error.
ClientDataSet* conjunto(QObject* dono, const char* nome, const char* provedor)
{
    auto* ds = new ClientDataSet(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    ds->SetRemoteServer(DM1->DMEx_Avaliacao);
    ds->SetProviderName(QString::fromLatin1(provedor));
    ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        RaiseDatabaseError(e.message);
    };
    ds->BeforeApplyUpdates = [](ClientDataSet&, QVariant& ownerData) {
        ownerData = QVariant(mainWindowState().CpgModulos.Hint);
    };
    return ds;
}

void pAbreExame(ClientDataSet* Cds, const QVariant& Atendimento, const QVariant& Exame)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->ParamByName(QStringLiteral("ID_Atendimento")).value = Atendimento;
    Cds->ParamByName(QStringLiteral("ID_Exame")).value = Exame;
    Cds->Open();
}

// Posts a row being changed and stores the changes; an error stops silently.
void pAplica(ClientDataSet* Cds)
{
    if (!Cds->Active())
        return;
    if (Cds->IsEditing())
        Cds->Post();
    if (Cds->ChangeCount() > 0 && Cds->ApplyUpdates(0) > 0)
        Abort();
}

QLineEdit* somenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// A disc of colour beside its box.
QLabel* disco(QWidget* pai, const char* nome, const char* cor)
{
    auto* l = MakeNamed<QLabel>(pai, nome);
    l->setFixedSize(16, 16);
    l->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #555; border-radius: 8px;")
                         .arg(QLatin1String(cor)));
    return l;
}

} // namespace

TFrmAtend_AcVisual::TFrmAtend_AcVisual(QWidget* parent) : FormBase(parent), DsAtendimentos(new DataSource(this))
{
    setObjectName(QStringLiteral("FrmAtend_AcVisual"));
    SetCaption(QStringLiteral("Vemo® q5 - Avaliação Acuidade Visual"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DsAtendimentos->setObjectName(QStringLiteral("DsAtendimentos"));
    CdsAtend_AcVisual = conjunto(this, "CdsAtend_AcVisual", "DspAtend_AcVisual");
    CdsAtend_ACVisualAD = conjunto(this, "CdsAtend_ACVisualAD", "DspAtend_ACVisualAD");
    DsAtend_AcVisual = new DataSource(CdsAtend_AcVisual, this);
    DsAtend_AcVisual->setObjectName(QStringLiteral("DsAtend_AcVisual"));
    DsAtend_ACVisualAD = new DataSource(CdsAtend_ACVisualAD, this);
    DsAtend_ACVisualAD->setObjectName(QStringLiteral("DsAtend_ACVisualAD"));
    pMonta();

    // The changed mark: every edit of the exam row, every new or edited
    // memos' row; it stays while the form is open.
    CdsAtend_AcVisual->AfterEdit = [this](ClientDataSet&) { SetTag(BtnOk, 1); };
    CdsAtend_ACVisualAD->AfterEdit = [this](ClientDataSet&) { SetTag(BtnOk, 1); };
    CdsAtend_ACVisualAD->AfterInsert = [this](ClientDataSet& d) {
        for (const char* c : {"ID_Atendimento", "ID_Exame"})
            d.FieldByName(QString::fromLatin1(c))->SetValue(fValorCampo(CdsAtend_AcVisual, c));
        SetTag(BtnOk, 1);
    };
}

TFrmAtend_AcVisual::~TFrmAtend_AcVisual()
{
    // The form's own datasets go with it: the labels no longer follow them.
    for (FieldLink* l : findChildren<FieldLink*>(Qt::FindDirectChildrenOnly))
        l->disconnect(this);
}

void TFrmAtend_AcVisual::pMonta()
{
    resize(1000, kMaxFormHeight);
    auto* raiz = new QVBoxLayout(this);
    raiz->setSpacing(6);

    // Header: the company and the employee.
    auto* cab = new QGridLayout;
    cab->addWidget(MakeLabel(this, "LbEmpresa", QStringLiteral("Empresa")), 0, 0);
    EdID_Empresa = somenteLeitura(this, "EdID_Empresa");
    EdID_Empresa->setMaximumWidth(90);
    EdNome_Empresa = somenteLeitura(this, "EdNome_Empresa");
    cab->addWidget(EdID_Empresa, 0, 1);
    cab->addWidget(EdNome_Empresa, 0, 2);
    cab->addWidget(MakeLabel(this, "LbFuncionario", QStringLiteral("Funcionário")), 0, 3);
    EdID_Funcionario = somenteLeitura(this, "EdID_Funcionario");
    EdID_Funcionario->setMaximumWidth(90);
    EdNome_Funcionario = somenteLeitura(this, "EdNome_Funcionario");
    cab->addWidget(EdID_Funcionario, 0, 4);
    cab->addWidget(EdNome_Funcionario, 0, 5);
    cab->setColumnStretch(2, 1);
    cab->setColumnStretch(5, 1);
    raiz->addLayout(cab);

    DataSource* ds = DsAtend_AcVisual;
    const auto caixa = [ds](QWidget* pai, const char* campo) {
        for (const MarcaAcVisual& m : fMarcasAcVisual()) {
            if (qstrcmp(m.campo, campo) != 0)
                continue;
            auto* c = MakeNamed<DBCheckBox>(pai, m.caixa);
            c->setText(QString::fromUtf8(m.legenda));
            c->SetValueChecked(QString::fromLatin1(m.marcado));
            c->SetValueUnchecked(QString::fromLatin1(m.desmarcado));
            c->setDataSource(ds);
            c->setDataField(QString::fromLatin1(m.campo));
            return c;
        }
        return static_cast<DBCheckBox*>(nullptr);
    };

    auto* teste = MakeNamed<QGroupBox>(this, "GrpTesteAcuidade");
    teste->setTitle(QStringLiteral("Teste de Acuidade Visual"));
    auto* lt = new QHBoxLayout(teste);
    DBCkbOculos = caixa(teste, "Oculos");
    DBCkbLente = caixa(teste, "Lente");
    DBCkbTesteCorrecao = caixa(teste, "TesteCorrecao");
    DBCkbTeste_Perto = caixa(teste, "Teste_Perto");
    for (QWidget* w : std::initializer_list<QWidget*>{DBCkbOculos, DBCkbLente, DBCkbTesteCorrecao, DBCkbTeste_Perto})
        lt->addWidget(w);
    lt->addStretch(1);
    raiz->addWidget(teste);

    // The acuity groups: the eight Snellen lines, the acuity label under each.
    const auto olho = [ds](QWidget* pai, QGridLayout* g, int coluna, const char* nome, const QString& titulo,
                           const char* campo, const char* rotulo, QLabel*& Lb) {
        auto* r = MakeNamed<DBRadioGroup>(pai, nome);
        r->setTitle(titulo);
        r->SetItems(fCaptionsSnellen(), fValoresSnellen());
        r->SetColumns(2);
        r->setDataSource(ds);
        r->setDataField(QString::fromLatin1(campo));
        g->addWidget(r, 0, coluna);
        Lb = MakeLabel(pai, rotulo, QString());
        Lb->setAlignment(Qt::AlignHCenter);
        QFont f = Lb->font();
        f.setBold(true);
        Lb->setFont(f);
        g->addWidget(Lb, 1, coluna);
        return r;
    };
    auto* acuidades = new QHBoxLayout;
    auto* longe = MakeNamed<QGroupBox>(this, "GrpLonge");
    longe->setTitle(QStringLiteral("Teste para Longe"));
    auto* gl = new QGridLayout(longe);
    DBRgpACOD_Longe = olho(longe, gl, 0, "DBRgpACOD_Longe", QStringLiteral("Olho Direito"), "ACOD_Longe",
                           "LbACOD_Longe", LbACOD_Longe);
    DBRgpACOE_Longe = olho(longe, gl, 1, "DBRgpACOE_Longe", QStringLiteral("Olho Esquerdo"), "ACOE_Longe",
                           "LbACOE_Longe", LbACOE_Longe);
    auto* perto = MakeNamed<QGroupBox>(this, "GrpPerto");
    perto->setTitle(QStringLiteral("Teste para Perto"));
    auto* gp = new QGridLayout(perto);
    DBRgpACOD_Perto = olho(perto, gp, 0, "DBRgpACOD_Perto", QStringLiteral("Olho Direito"), "ACOD_Perto",
                           "LbACOD_Perto", LbACOD_Perto);
    DBRgpACOE_Perto = olho(perto, gp, 1, "DBRgpACOE_Perto", QStringLiteral("Olho Esquerdo"), "ACOE_Perto",
                           "LbACOE_Perto", LbACOE_Perto);
    acuidades->addWidget(longe, 1);
    acuidades->addWidget(perto, 1);
    raiz->addLayout(acuidades);

    auto* cores = MakeNamed<QGroupBox>(this, "GrpCores");
    cores->setTitle(QStringLiteral("Percepção de Cores"));
    auto* lc = new QHBoxLayout(cores);
    DBCkbTesteCores = caixa(cores, "TesteCores");
    lc->addWidget(DBCkbTesteCores);
    lc->addSpacing(16);
    lc->addWidget(MakeLabel(cores, "LbResultCores", QStringLiteral("Resultado")));
    CmbResultCores = MakeNamed<QComboBox>(cores, "CmbResultCores");
    CmbResultCores->addItems({QStringLiteral("Normal"), QStringLiteral("Alterado")});
    pIgnoraDigitacao(CmbResultCores);
    lc->addWidget(CmbResultCores);
    lc->addSpacing(16);
    lc->addWidget(MakeLabel(cores, "LbNaoReconhece", QStringLiteral("Não Reconhece:")));
    const auto cor = [&](const char* nomeDisco, const char* hex, const char* campo) {
        lc->addWidget(disco(cores, nomeDisco, hex));
        DBCheckBox* c = caixa(cores, campo);
        lc->addWidget(c);
        lc->addSpacing(6);
        return c;
    };
    DBCkbRec_Verde = cor("ShpVerde", "#00a000", "Rec_Verde");
    DBCkbRec_Amarelo = cor("ShpAmarelo", "#ffd800", "Rec_Amarelo");
    DBCkbRec_Vermelho = cor("ShpVermelho", "#e00000", "Rec_Vermelho");
    DBCkbRec_Azul = cor("ShpAzul", "#0050e0", "Rec_Azul");
    lc->addStretch(1);
    raiz->addWidget(cores);

    // The memos.
    auto* memos = new QGridLayout;
    const auto memo = [this, memos](int coluna, const char* rotulo, const QString& texto, const char* nome,
                                    const char* campo) {
        memos->addWidget(MakeLabel(this, rotulo, texto), 0, coluna);
        auto* m = MakeNamed<DBMemo>(this, nome);
        m->setDataSource(DsAtend_ACVisualAD);
        m->setDataField(QString::fromLatin1(campo));
        m->setMinimumHeight(70);
        memos->addWidget(m, 1, coluna, 1, coluna == 4 ? 2 : 1);
        return m;
    };
    DBMemoObsOD = memo(0, "LbObsOD", QStringLiteral("Observação Olho Direito"), "DBMemoObsOD", "ObsOD");
    DBMemoObsOE = memo(2, "LbObsOE", QStringLiteral("Observação Olho Esquerdo"), "DBMemoObsOE", "ObsOE");
    DBMemoParecer = memo(4, "LbParecer", QStringLiteral("Parecer Oftalmológico"), "DBMemoParecer", "Parecer");
    LbPesqParecer = MakeLabel(this, "LbPesqParecer", QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    LbPesqParecer->setCursor(Qt::PointingHandCursor);
    memos->addWidget(LbPesqParecer, 0, 5, Qt::AlignRight);
    for (int c : {0, 2, 4})
        memos->setColumnStretch(c, 1);
    raiz->addLayout(memos, 1);

    auto* impressao = new QHBoxLayout;
    BtnImprimir = MakeButton(this, "BtnImprimir", QStringLiteral("Imprimir"));
    BtnImprimirSemResultado = MakeButton(this, "BtnImprimirSemResultado", QStringLiteral("Imprimir Sem Resultado"));
    impressao->addWidget(BtnImprimir);
    impressao->addWidget(BtnImprimirSemResultado);
    impressao->addStretch(1);
    raiz->addLayout(impressao);

    const PainelCadastro painel = fPainelCadastro(this);
    EdUsu_Cad = painel.EdUsu_Cad;
    EdDta_Cad = painel.EdDta_Cad;
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;
    raiz->addWidget(painel.Panel);

    // The acuity labels and the enabling follow the stored values.
    for (const char* campo : {"ACOD_Longe", "ACOE_Longe", "ACOD_Perto", "ACOE_Perto", "Teste_Perto", "TesteCores"}) {
        auto* l = new FieldLink(this);
        l->setDataSource(ds);
        l->setDataField(QString::fromLatin1(campo));
        connect(l, &FieldLink::dataChanged, this, [this] {
            Guard([this] {
                pMostraRotulos();
                pHabilita();
            });
        });
    }
    // The colour result: the user's choice only is written.
    connect(CmbResultCores, &QComboBox::activated, this, [this](int item) {
        Guard([this, item] {
            ClientDataSet* e = CdsAtend_AcVisual;
            if (!e->Active() || fInteiroCampo(e, "ResultCores", -1) == item)
                return;
            if (!e->IsEditing())
                e->Edit();
            e->FieldByName(QStringLiteral("ResultCores"))->SetAsInteger(item);
        });
    });
    connect(LbPesqParecer, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqParecerClick(); }); });
    ConnectGuarded(BtnImprimir, &QPushButton::clicked, this, [this] { pImprimir(false); });
    ConnectGuarded(BtnImprimirSemResultado, &QPushButton::clicked, this, [this] { pImprimir(true); });
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] {
        // A typed text is taken by its control first.
        if (QWidget* foco = focusWidget())
            foco->clearFocus();
        pGravar();
        done(mrOk);
    });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

bool TFrmAtend_AcVisual::Editavel() const
{
    return Tag(DsAtendimentos) == 0;
}

void TFrmAtend_AcVisual::FormShow()
{
    CursorEspera espera;
    ClientDataSet* e = CdsAtend_AcVisual;
    if (e->Active() && e->IsEmpty())
        pNovoExame();
    pMostraAuditoria(e, EdUsu_Cad, EdDta_Cad);
    pAbreExame(CdsAtend_ACVisualAD, fValorCampo(e, "ID_Atendimento"), fValorCampo(e, "ID_Exame"));
    const int cores = fInteiroCampo(e, "ResultCores", -1);
    CmbResultCores->setCurrentIndex(cores == 0 || cores == 1 ? cores : -1);
    pMostraRotulos();
    pHabilita();
}

// The exam's first row, with the defaults, stored at once; a refusal closes
// the form with nothing left pending.
void TFrmAtend_AcVisual::pNovoExame()
{
    ClientDataSet* e = CdsAtend_AcVisual;
    const QVariant atendimento = e->ParamByName(QStringLiteral("ID_Atendimento")).value;
    const QVariant exame = e->ParamByName(QStringLiteral("ID_Exame")).value;
    const QString referencial =
        fRetornaCampo(fSQLExReferencial(), QStringLiteral("ID_Funcionario"),
                      {{QStringLiteral("ID_Exame"), exame},
                       {QStringLiteral("ID_Cliente"), fValorCampo(DsAtendimentos->DataSet(), "ID_Cliente")},
                       {QStringLiteral("ID_Funcionario"), fValorCampo(DsAtendimentos->DataSet(), "ID_Funcionario")}});
    e->Append();
    e->FieldByName(QStringLiteral("ID_Atendimento"))->SetValue(atendimento);
    e->FieldByName(QStringLiteral("ID_Exame"))->SetValue(exame);
    e->FieldByName(QStringLiteral("Ex_Referencial"))->SetAsInteger(referencial.isEmpty() ? 0 : 1);
    for (const auto& [campo, valor] : fPadraoAcVisual())
        e->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    e->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetValue(fValorCampo(DM1->CdsUsuConn, "ID_Usuario"));
    e->Post();
    int erros = 1;
    const auto fecha = [this, e] {
        e->CancelUpdates();
        QMetaObject::invokeMethod(this, [this] { done(mrCancel); }, Qt::QueuedConnection);
    };
    try {
        erros = e->ApplyUpdates(0);
    } catch (...) {
        fecha();
        throw;
    }
    if (erros > 0) {
        fecha();
        Abort();
    }
    // The server's date, time and user of the new row.
    pAbreExame(e, atendimento, exame);
}

void TFrmAtend_AcVisual::pMostraRotulos()
{
    const std::pair<QLabel*, const char*> rotulos[] = {
        {LbACOD_Longe, "ACOD_Longe"}, {LbACOE_Longe, "ACOE_Longe"}, {LbACOD_Perto, "ACOD_Perto"}, {LbACOE_Perto, "ACOE_Perto"}};
    for (const auto& [rotulo, campo] : rotulos) {
        const bool direito = campo[3] == 'D';
        rotulo->setText(fRotuloAcuidade(direito, fValorCampo(CdsAtend_AcVisual, campo)));
    }
}

void TFrmAtend_AcVisual::pHabilita()
{
    ClientDataSet* e = CdsAtend_AcVisual;
    // Ticked near and colour tests store 0.
    const HabAcVisual h = fHabilitaAcVisual(Editavel(), fInteiroCampo(e, "Teste_Perto", 1) == 0,
                                            fInteiroCampo(e, "TesteCores", 1) == 0);
    for (QWidget* w : std::initializer_list<QWidget*>{DBCkbOculos, DBCkbLente, DBCkbTesteCorrecao, DBCkbTeste_Perto,
                                                      DBCkbTesteCores, DBRgpACOD_Longe, DBRgpACOE_Longe, LbPesqParecer})
        w->setEnabled(h.geral);
    for (DBMemo* m : {DBMemoObsOD, DBMemoObsOE, DBMemoParecer})
        pHabDBMemo(m, h.geral);
    for (QWidget* w : std::initializer_list<QWidget*>{DBRgpACOD_Perto, DBRgpACOE_Perto})
        w->setEnabled(h.perto);
    for (QWidget* w : std::initializer_list<QWidget*>{CmbResultCores, DBCkbRec_Verde, DBCkbRec_Amarelo,
                                                      DBCkbRec_Vermelho, DBCkbRec_Azul})
        w->setEnabled(h.cores);
}

void TFrmAtend_AcVisual::pGravar()
{
    CursorEspera espera;
    pAplica(CdsAtend_AcVisual);
    pAplica(CdsAtend_ACVisualAD);
}

void TFrmAtend_AcVisual::pImprimir(bool bSemResultado)
{
    if (Tag(BtnOk) == 1) {
        if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
            Abort();
        pGravar();
    }
    ClientDataSet* a = DsAtendimentos->DataSet();
    const QVariant empresa = fValorCampo(a, "ID_Empresa");
    const QVariant atendimento = fValorCampo(CdsAtend_AcVisual, "ID_Atendimento");
    pExecutaPacote(QStringLiteral("rpt_visual_acuity.bpl"), QStringLiteral("TQRFrm_FAcuidade"),
                   QStringLiteral("QuickRep1"),
                   fParametrosFichaAcuidade(empresa.toString(), atendimento.toString(), bSemResultado),
                   mpPreparaPreview, 0);
}

void TFrmAtend_AcVisual::LbPesqParecerClick()
{
    ClientDataSet* catalogo = DM1->CdsPar_AcVisual;
    const auto fecha = qScopeGuard([catalogo] { catalogo->Close(); });
    if (fPesquisar(134, catalogo, {}, QStringLiteral("Descrição"), QStringLiteral("Parecer da Avaliação Acuidade Visual"),
                   fManutencaoCadGeral(), 1, 1)
        != mrOk)
        return;
    const QVariant texto = fValorCampo(catalogo, "Texto");
    ClientDataSet* ad = CdsAtend_ACVisualAD;
    if (!ad->IsEditing())
        ad->Edit();
    ad->FieldByName(QStringLiteral("Parecer"))->SetValue(texto);
}

bool TFrmAtend_AcVisual::FormCloseQuery()
{
    if (ModalResult() == mrOk)
        return true;
    ClientDataSet* e = CdsAtend_AcVisual;
    if (e->Active() && (e->IsEditing() || e->ChangeCount() > 0))
        return fVerificaAlteracoes(e, false);
    return fVerificaAlteracoes(CdsAtend_ACVisualAD, false);
}

void TFrmAtend_AcVisual::FormClose()
{
    for (ClientDataSet* ds : {CdsAtend_AcVisual, CdsAtend_ACVisualAD}) {
        if (!ds->Active())
            continue;
        if (ds->IsEditing())
            ds->Cancel();
        ds->CancelUpdates();
    }
    CdsAtend_ACVisualAD->Close();
}

} // namespace vemo

#include "moc_UAtend_AcVisual.cpp"
