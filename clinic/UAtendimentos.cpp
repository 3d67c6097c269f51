#include "UAtendimentos.h"

#include "UAbrirAtendimentoRegras.h"
#include "UAtendImpressoes.h"
#include "UAtend_LiberarASO.h"
#include "UAtendimentoRegras.h"

#include "clients/UDoctos_Anexo.h"
#include "core/UCadastro.h"
#include "core/UCadastroDetalhes.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

namespace vemo {

using namespace clinic;

namespace {

constexpr qint16 kMenu = 4;
constexpr qint16 kModulo = 320;
constexpr qint16 kModuloGuias = 321;

QLineEdit* somenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QString texto(const ClientDataSet* ds, const char* campo)
{
    const QVariant v = fValorCampo(ds, campo);
    return v.isNull() ? QString() : v.toString();
}

QString dataTexto(const QVariant& v)
{
    if (v.isNull())
        return QString();
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TFrmAtendimentos::TFrmAtendimentos(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmAtendimentos"));
    SetCaption(QStringLiteral("Vemo® q5 - Atendimento"));
    DsAtendimentos = new DataSource(DM1->CdsAtendimentos, this);
    DsAtendimentos->setObjectName(QStringLiteral("DsAtendimentos"));

    const auto detalhe = [this](const char* nome, const char* provedor, RemoteProviderConnection* dm) {
        auto* ds = new ClientDataSet(this);
        ds->setObjectName(QString::fromLatin1(nome));
        ds->SetRemoteServer(dm);
        ds->SetProviderName(QString::fromLatin1(provedor));
        ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            RaiseDatabaseError(e.message);
        };
        return ds;
    };
    RemoteProviderConnection* dm = DM1->DMAtendimentos;
    CdsAtend_Ad = detalhe("CdsAtend_Ad", "DspAtend_Ad", dm);
    CdsProntuarios = detalhe("CdsProntuarios", "DspProntuarios", dm);
    CdsPront_Anamnese = detalhe("CdsPront_Anamnese", "DspPront_Anamnese", dm);
    CdsPront_AnamObs = detalhe("CdsPront_AnamObs", "DspPront_AnamObs", dm);
    CdsPront_Evolucao = detalhe("CdsPront_Evolucao", "DspPront_Evolucao", dm);
    CdsAtend_ExFisico = detalhe("CdsAtend_ExFisico", "DspAtend_ExFisico", dm);
    CdsAtend_ExFisAnam = detalhe("CdsAtend_ExFisAnam", "DspAtend_ExFisAnam", dm);
    CdsAtend_ExFisObs = detalhe("CdsAtend_ExFisObs", "DspAtend_ExFisObs", dm);
    CdsAtend_Riscos = detalhe("CdsAtend_Riscos", "DspAtend_Riscos", dm);
    CdsAtend_Exames = detalhe("CdsAtend_Exames", "DspAtend_Exames", dm);
    CdsAtend_DoencasDiag = detalhe("CdsAtend_DoencasDiag", "DspAtend_DoencasDiag", dm);
    CdsAtend_Medicamentos = detalhe("CdsAtend_Medicamentos", "DspAtend_Medicamentos", dm);
    CdsGuia_EncAtend = detalhe("CdsGuia_EncAtend", "DspGuia_EncAtend", dm);
    CdsGuia_EncAtend->SetTag(kModuloGuias);
    // The digitised record's list takes its own (below) when it is given.
    CdsPront_Anexo = detalhe("CdsPront_Anexo", "DspPront_Anexo", DM1->DMFuncionarios);
    CdsPront_Anexo->OnReconcileError = nullptr;
    const auto lista = [this](const char* nome) {
        auto* ds = new ClientDataSet(this);
        ds->setObjectName(QString::fromLatin1(nome));
        return ds;
    };
    CdsDetalhes = lista("CdsDetalhes");
    CdsUnidAtend = lista("CdsUnidAtend");
    CdsMedicos = lista("CdsMedicos");
    CdsMedCoord = lista("CdsMedCoord");
    CdsRespTecnico = lista("CdsRespTecnico");
    CdsAtend_Parecer = lista("CdsAtend_Parecer");
    CdseSocial_Eventos2 = detalhe("CdseSocial_Eventos2", "DspeSocial_Eventos", DM1->DMCadastros);
    // The memo row belongs to the attendance; once the attendance existed
    // when shown, changing it needs the module's edit right.
    CdsAtend_Ad->AfterInsert = [this](ClientDataSet& d) {
        d.FieldByName(QStringLiteral("ID_Atendimento"))
            ->SetValue(Atendimento()->FieldByName(QStringLiteral("ID_Atendimento"))->Value());
    };
    CdsAtend_Ad->BeforeInsert = CdsAtend_Ad->BeforeEdit = [this](ClientDataSet&) {
        if (Tag(this) == 1)
            fPermissao(kMenu, kModulo, 0, nivModulo, opAlterar, true, true);
    };
    pMonta();
}

TFrmAtendimentos::FabricaListaProntuario& TFrmAtendimentos::ListaProntuario()
{
    static FabricaListaProntuario fabrica;
    return fabrica;
}

ClientDataSet* TFrmAtendimentos::Atendimento() const
{
    return DsAtendimentos->DataSet();
}

QList<QWidget*> TFrmAtendimentos::Abas() const
{
    return {TabShtProntuario, TabShtExFisico,  TabShtRiscos,      TabShtProcedimentos,
            TabShtGuia_EncAtend, TabShtDoencasDiag, TabShtAnota_Medica, TabShtASO,
            TabShtReceituario, TabShtComplementos, TabShtPont_Anexo,  TabShteSocial};
}

void TFrmAtendimentos::pMonta()
{
    // Shown maximised; the size it has without a window manager fits 1366x768 as well.
    resize(1360, kMaxFormHeight);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);

    // Header.
    auto* cab = MakeNamed<QWidget>(this, "PanelCabecalho");
    auto* g = new QGridLayout(cab);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(1);
    ImageFoto = MakeLabel(cab, "ImageFoto", QString());
    ImageFoto->setFixedSize(90, 110);
    ImageFoto->setFrameShape(QFrame::Box);
    ImageFoto->setScaledContents(true);
    g->addWidget(ImageFoto, 0, 0, 6, 1);
    const auto campo = [&](const char* rotulo, const QString& textoRotulo, const char* nome, int linha, int coluna,
                           int colunas = 1) {
        g->addWidget(MakeLabel(cab, rotulo, textoRotulo), 2 * linha, coluna, 1, colunas);
        QLineEdit* e = somenteLeitura(cab, nome);
        g->addWidget(e, 2 * linha + 1, coluna, 1, colunas);
        return e;
    };
    EdNome_Empresa = campo("LbEmpresa", QStringLiteral("Empresa"), "EdNome_Empresa", 0, 1, 4);
    LbFuncionario = MakeLabel(cab, "LbFuncionario", QStringLiteral("Funcionário"));
    g->addWidget(LbFuncionario, 0, 5, 1, 3);
    EdNome_Funcionario = somenteLeitura(cab, "EdNome_Funcionario");
    g->addWidget(EdNome_Funcionario, 1, 5, 1, 3);
    EdDta_Nascimento = campo("LbDta_Nascimento", QStringLiteral("Nascimento"), "EdDta_Nascimento", 1, 1);
    EdIdade = campo("LbIdade", QStringLiteral("Idade"), "EdIdade", 1, 2);
    LbSexo = MakeLabel(cab, "LbSexo", QStringLiteral("Sexo"));
    g->addWidget(LbSexo, 2, 3);
    EdSexo = somenteLeitura(cab, "EdSexo");
    g->addWidget(EdSexo, 3, 3);
    EdDta_Admissao = campo("LbDta_Admissao", QStringLiteral("Admissão"), "EdDta_Admissao", 1, 4);
    EdTempo_Servico = campo("LbTempo_Servico", QStringLiteral("Tempo Serviço"), "EdTempo_Servico", 1, 5);
    EdTipo_Sanguineo = campo("LbTipo_Sanguineo", QStringLiteral("T. Sanguíneo"), "EdTipo_Sanguineo", 1, 6);
    EdNome_Local = campo("LbNome_Local", QStringLiteral("Estabelecimento"), "EdNome_Local", 2, 1, 2);
    EdDsc_Lotacao = campo("LbDsc_Lotacao", QStringLiteral("Ambiente de Trabalho"), "EdDsc_Lotacao", 2, 3, 2);
    EdDsc_Cargo = campo("LbDsc_Cargo", QStringLiteral("Cargo"), "EdDsc_Cargo", 2, 5, 3);
    // The codes, kept hidden.
    EdID_Empresa = somenteLeitura(cab, "EdID_Empresa");
    EdID_Funcionario = somenteLeitura(cab, "EdID_Funcionario");
    EdCod_Local = somenteLeitura(cab, "EdCod_Local");
    EdCod_Lotacao = somenteLeitura(cab, "EdCod_Lotacao");
    EdCod_Cargo = somenteLeitura(cab, "EdCod_Cargo");
    for (QWidget* w : std::initializer_list<QWidget*>{EdID_Empresa, EdID_Funcionario, EdCod_Local, EdCod_Lotacao,
                                                      EdCod_Cargo})
        w->setVisible(false);

    LbTipo_Exame = MakeLabel(cab, "LbTipo_Exame", QStringLiteral("Tipo de Atendimento"));
    g->addWidget(LbTipo_Exame, 6, 1);
    CmbTipo_Exame = MakeNamed<QComboBox>(cab, "CmbTipo_Exame");
    CmbTipo_Exame->addItems(fItensTipoExame());
    CmbTipo_Exame->setEnabled(false);
    pIgnoraDigitacao(CmbTipo_Exame);
    g->addWidget(CmbTipo_Exame, 7, 1);
    EdInicio = campo("LbInicio", QStringLiteral("Início do Atendimento"), "EdInicio", 3, 2);
    EdTermino = campo("LbTermino", QStringLiteral("Término"), "EdTermino", 3, 3);
    g->addWidget(MakeLabel(cab, "LbCod_Senha", QStringLiteral("Senha")), 6, 4);
    DBEdCod_Senha = MakeNamed<DBEdit>(cab, "DBEdCod_Senha");
    DBEdCod_Senha->setDataSource(DsAtendimentos);
    DBEdCod_Senha->setDataField(QStringLiteral("Cod_Senha"));
    DBEdCod_Senha->setMaxLength(4);
    g->addWidget(DBEdCod_Senha, 7, 4);
    g->addWidget(MakeLabel(cab, "LbTipo_UnidAtend", QStringLiteral("Tipo Unidade")), 8, 1);
    CmbTipo_UnidAtend = MakeNamed<QComboBox>(cab, "CmbTipo_UnidAtend");
    CmbTipo_UnidAtend->addItems({QStringLiteral("Própria"), QStringLiteral("Credenciada")});
    pIgnoraDigitacao(CmbTipo_UnidAtend);
    g->addWidget(CmbTipo_UnidAtend, 9, 1);
    g->addWidget(MakeLabel(cab, "LbUnidAtend", QStringLiteral("Unidade de Atendimento")), 8, 2, 1, 3);
    DBLkpCmbUnidAtend = MakeNamed<DBLookupComboBox>(cab, "DBLkpCmbUnidAtend");
    DBLkpCmbUnidAtend->setDataSource(DsAtendimentos);
    DBLkpCmbUnidAtend->setDataField(QStringLiteral("ID_UnidAtend"));
    g->addWidget(DBLkpCmbUnidAtend, 9, 2, 1, 3);
    g->addWidget(MakeLabel(cab, "LbMedico", QStringLiteral("Médico(a) Examinador(a)")), 8, 5, 1, 3);
    DBLkpCmbMedico = MakeNamed<DBLookupComboBox>(cab, "DBLkpCmbMedico");
    DBLkpCmbMedico->setDataSource(DsAtendimentos);
    DBLkpCmbMedico->setDataField(QStringLiteral("ID_Medico"));
    g->addWidget(DBLkpCmbMedico, 9, 5, 1, 3);
    LbID_Atendimento = MakeLabel(cab, "LbID_Atendimento", QString());
    LbModulo = MakeLabel(cab, "LbModulo", QString());
    QFont destaque = LbID_Atendimento->font();
    destaque.setBold(true);
    destaque.setPointSize(destaque.pointSize() + 2);
    LbID_Atendimento->setFont(destaque);
    LbModulo->setFont(destaque);
    LbModulo->setStyleSheet(QStringLiteral("color: #1f4e9c;"));
    g->addWidget(LbModulo, 6, 5, 2, 2, Qt::AlignRight);
    g->addWidget(LbID_Atendimento, 6, 7, 2, 1, Qt::AlignRight);
    EdNome_Prestadora = somenteLeitura(cab, "EdNome_Prestadora");
    EdNome_Prestadora->setVisible(false);
    for (int c = 1; c <= 7; ++c)
        g->setColumnStretch(c, 1);
    raiz->addWidget(cab);

    // Tabs.
    PgcAtendimento = MakeNamed<QTabWidget>(this, "PgcAtendimento");
    PgcAtendimento->setUsesScrollButtons(false);
    PgcAtendimento->setElideMode(Qt::ElideNone);
    // Twelve captions whole on a 1366-pixel screen.
    PgcAtendimento->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 6px; }"));
    const auto aba = [this](const char* nome, const QString& titulo) {
        auto* w = MakeNamed<QWidget>(PgcAtendimento, nome);
        new QVBoxLayout(w);
        PgcAtendimento->addTab(w, titulo);
        return w;
    };
    const auto memo = [this](QWidget* a, const char* nome, const char* campo, const QString& rotulo) {
        a->layout()->addWidget(MakeLabel(a, (QByteArray("Lb") + campo).constData(), rotulo));
        auto* m = MakeNamed<DBMemo>(a, nome);
        m->setDataSource(new DataSource(CdsAtend_Ad, this));
        m->setDataField(QString::fromLatin1(campo));
        a->layout()->addWidget(m);
        return m;
    };
    const auto lista = [this](QWidget* a, const char* nome, ClientDataSet* ds) {
        auto* grade = MakeNamed<DBGrid>(a, nome);
        grade->setDataSource(new DataSource(ds, this));
        grade->SetReadOnly(true);
        pCtrlASelecionaTodos(grade);
        a->layout()->addWidget(grade);
        return grade;
    };
    const auto botoes = [this](QWidget* a, std::initializer_list<std::pair<const char*, const char*>> bs) {
        auto* h = new QHBoxLayout;
        QList<QPushButton*> out;
        for (const auto& [nome, titulo] : bs) {
            QPushButton* b = MakeButton(a, nome, QString::fromUtf8(titulo));
            h->addWidget(b);
            out << b;
        }
        h->addStretch(1);
        static_cast<QVBoxLayout*>(a->layout())->addLayout(h);
        return out;
    };
    const auto aviso = [](QWidget* a, const char* nome) {
        QLabel* l = MakeLabel(a, nome, QString());
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: red;"));
        l->setVisible(false);
        a->layout()->addWidget(l);
        return l;
    };
    // The record and physical examination pages scroll as a whole: the
    // pages' contents live in scroll areas, the wheel steps them.
    const auto rolagem = [this](QWidget* a, const char* nome) {
        auto* scb = MakeNamed<QScrollArea>(a, nome);
        scb->setWidgetResizable(true);
        scb->setFrameShape(QFrame::NoFrame);
        // The pages' controls sit at their own positions.
        scb->setWidget(new QWidget(scb));
        scb->viewport()->installEventFilter(this);
        a->layout()->addWidget(scb);
        return scb;
    };
    TabShtProntuario = aba("TabShtProntuario", QStringLiteral("Prontuário Clínico"));
    ScbProntuario = rolagem(TabShtProntuario, "ScbProntuario");
    pMontaAbaProntuario();
    TabShtExFisico = aba("TabShtExFisico", QStringLiteral("Exame Físico"));
    ScbExMedico = rolagem(TabShtExFisico, "ScbExMedico");
    pMontaAbaExFisico();
    TabShtRiscos = aba("TabShtRiscos", QStringLiteral("Fatores Risco"));
    GridRiscos = lista(TabShtRiscos, "GridRiscos", CdsAtend_Riscos);
    const QList<QPushButton*> rs = botoes(
        TabShtRiscos, {{"BtnInRiscos", "&Incluir"}, {"BtnEdRiscos", "&Editar"}, {"BtnExRiscos", "&Excluir"}});
    BtnInRiscos = rs[0];
    BtnEdRiscos = rs[1];
    BtnExRiscos = rs[2];
    TabShtProcedimentos = aba("TabShtProcedimentos", QStringLiteral("Procedimentos"));
    GridExames = lista(TabShtProcedimentos, "GridExames", CdsAtend_Exames);
    const QList<QPushButton*> ex = botoes(
        TabShtProcedimentos, {{"BtnInExames", "&Incluir"}, {"BtnEdExames", "&Editar"}, {"BtnExExames", "&Excluir"}});
    BtnInExames = ex[0];
    BtnEdExames = ex[1];
    BtnExExames = ex[2];
    TabShtGuia_EncAtend = aba("TabShtGuia_EncAtend", QStringLiteral("Guia Encaminhamento"));
    GridGuias = lista(TabShtGuia_EncAtend, "GridGuias", CdsGuia_EncAtend);
    const QList<QPushButton*> gs = botoes(
        TabShtGuia_EncAtend, {{"BtnInGuias", "&Incluir"}, {"BtnEdGuias", "&Editar"}, {"BtnExGuias", "&Excluir"}});
    BtnInGuias = gs[0];
    BtnEdGuias = gs[1];
    BtnExGuias = gs[2];
    TabShtDoencasDiag = aba("TabShtDoencasDiag", QStringLiteral("Doenças Diagnosticadas"));
    GridDoencas = lista(TabShtDoencasDiag, "GridDoencas", CdsAtend_DoencasDiag);
    const QList<QPushButton*> dd =
        botoes(TabShtDoencasDiag, {{"BtnInDoencas", "&Incluir"}, {"BtnExDoencas", "&Excluir"}});
    BtnInDoencas = dd[0];
    BtnExDoencas = dd[1];
    DBMemoDoencasDiag = memo(TabShtDoencasDiag, "DBMemoDoencasDiag", "DoencasDiag", QStringLiteral("Observações"));
    TabShtAnota_Medica = aba("TabShtAnota_Medica", QStringLiteral("Anotações"));
    DBMemoAnota_Medica = memo(TabShtAnota_Medica, "DBMemoAnota_Medica", "Anota_Medica",
                              QStringLiteral("Anotações Médicas"));

    TabShtASO = aba("TabShtASO", QStringLiteral("Liberação ASO"));
    {
        auto* w = new QWidget(TabShtASO);
        auto* ga = new QGridLayout(w);
        ga->setContentsMargins(0, 0, 0, 0);
        ga->addWidget(MakeLabel(w, "LbDta_Atestado", QStringLiteral("Data do Atestado")), 0, 0);
        DtpDta_Atestado = MakeNamed<DBDataPicker>(w, "DtpDta_Atestado");
        DtpDta_Atestado->setDataSource(DsAtendimentos);
        DtpDta_Atestado->setDataField(QStringLiteral("Dta_Atestado"));
        SetReadOnlyLook(DtpDta_Atestado, true);
        ga->addWidget(DtpDta_Atestado, 1, 0);
        LbDta_Inicio = MakeLabel(w, "LbDta_Inicio", QStringLiteral("Data Admissão"));
        ga->addWidget(LbDta_Inicio, 0, 1);
        EdDta_Inicio = somenteLeitura(w, "EdDta_Inicio");
        ga->addWidget(EdDta_Inicio, 1, 1);
        LbDta_Demissao = MakeLabel(w, "LbDta_Demissao", QStringLiteral("Data Desligamento"));
        ga->addWidget(LbDta_Demissao, 0, 2);
        EdDta_Demissao = somenteLeitura(w, "EdDta_Demissao");
        ga->addWidget(EdDta_Demissao, 1, 2);
        ga->addWidget(MakeLabel(w, "LbParecer", QStringLiteral("Parecer")), 2, 0, 1, 3);
        DBLkpCmbParecer = fComboParecer(w, DsAtendimentos, CdsAtend_Parecer);
        ga->addWidget(DBLkpCmbParecer, 3, 0, 1, 3);
        EdDscParecer = somenteLeitura(w, "EdDscParecer");
        ga->addWidget(EdDscParecer, 3, 0, 1, 3);
        ga->setColumnStretch(3, 1);
        TabShtASO->layout()->addWidget(w);
        DBMemoParecer_Medico = memo(TabShtASO, "DBMemoParecer_Medico", "Parecer_Medico",
                                    QStringLiteral("Parecer Médico"));
        auto* h = new QHBoxLayout;
        // Connected in UAtendLiberacao.
        BtnLiberarASO = MakeButton(TabShtASO, "BtnLiberarASO", QStringLiteral("Liberar Atestado"));
        BtnDesligarFunc = MakeButton(TabShtASO, "BtnDesligarFunc", QStringLiteral("Desligar Funcionário"));
        // The prints are connected with the other tabs' (UAtendImpressoes).
        BtnImpr_ASO = MakeButton(TabShtASO, "BtnImpr_ASO", QStringLiteral("Imprimir"));
        BtnImpr_ASOSR = MakeButton(TabShtASO, "BtnImpr_ASOSR", QStringLiteral("Imprimir Sem Resultado"));
        for (QPushButton* b : {BtnLiberarASO, BtnDesligarFunc, BtnImpr_ASO, BtnImpr_ASOSR})
            h->addWidget(b);
        h->addStretch(1);
        static_cast<QVBoxLayout*>(TabShtASO->layout())->addLayout(h);
    }

    TabShtReceituario = aba("TabShtReceituario", QStringLiteral("Receituário"));
    GridMedicamentos = lista(TabShtReceituario, "GridMedicamentos", CdsAtend_Medicamentos);
    const QList<QPushButton*> rc = botoes(
        TabShtReceituario, {{"BtnInMedicamentos", "&Incluir"}, {"BtnExMedicamentos", "&Excluir"}});
    BtnInMedicamentos = rc[0];
    BtnExMedicamentos = rc[1];

    TabShtComplementos = aba("TabShtComplementos", QStringLiteral("Complementos"));
    {
        auto* w = new QWidget(TabShtComplementos);
        auto* gc = new QGridLayout(w);
        gc->setContentsMargins(0, 0, 0, 0);
        LbRespTecnico = MakeLabel(w, "LbRespTecnico", QStringLiteral("Responsável Técnico"));
        gc->addWidget(LbRespTecnico, 0, 0, 1, 2);
        DBLkpCmbRespTecnico = MakeNamed<DBLookupComboBox>(w, "DBLkpCmbRespTecnico");
        DBLkpCmbRespTecnico->setDataSource(DsAtendimentos);
        DBLkpCmbRespTecnico->setDataField(QStringLiteral("ID_RespTecnico"));
        gc->addWidget(DBLkpCmbRespTecnico, 1, 0, 1, 2);
        LbMedCoord = MakeLabel(w, "LbMedCoord", QStringLiteral("Médico(a) Coordenador(a)"));
        gc->addWidget(LbMedCoord, 0, 2, 1, 2);
        DBLkpCmbMedCoord = MakeNamed<DBLookupComboBox>(w, "DBLkpCmbMedCoord");
        DBLkpCmbMedCoord->setDataSource(DsAtendimentos);
        DBLkpCmbMedCoord->setDataField(QStringLiteral("ID_MedCoord"));
        gc->addWidget(DBLkpCmbMedCoord, 1, 2, 1, 2);
        LbDta_Conclusao = MakeLabel(w, "LbDta_Conclusao", QStringLiteral("Data de Fechamento"));
        gc->addWidget(LbDta_Conclusao, 2, 0);
        DtpDta_Conclusao = MakeNamed<DBDataPicker>(w, "DtpDta_Conclusao");
        gc->addWidget(DtpDta_Conclusao, 3, 0);
        BtnReabrirAtendimento = MakeButton(w, "BtnReabrirAtendimento", QStringLiteral("Reabrir Atendimento"));
        gc->addWidget(BtnReabrirAtendimento, 3, 1);
        const auto ro = [&](const char* rotulo, const QString& t, const char* nome, int coluna) {
            gc->addWidget(MakeLabel(w, rotulo, t), 4, coluna);
            QLineEdit* e = somenteLeitura(w, nome);
            gc->addWidget(e, 5, coluna);
            return e;
        };
        EdOrig_Registro = ro("LbOrig_Registro", QStringLiteral("Origem"), "EdOrig_Registro", 0);
        EdOrig_Registro->setText(QStringLiteral("Recepção (Caixa)"));
        EdDta_IniAtend = ro("LbDta_IniAtend", QStringLiteral("Início do Atendimento"), "EdDta_IniAtend", 1);
        EdDta_FinAtend = ro("LbDta_FinAtend", QStringLiteral("Término do Atendimento"), "EdDta_FinAtend", 2);
        EdUsu_Cad = ro("LbUsu_Cad", QStringLiteral("Usuário"), "EdUsu_Cad", 3);
        EdDta_Cad = ro("LbDta_Cad", QStringLiteral("Data do Cadastro"), "EdDta_Cad", 4);
        gc->setColumnStretch(5, 1);
        TabShtComplementos->layout()->addWidget(w);
        static_cast<QVBoxLayout*>(TabShtComplementos->layout())->addStretch(1);
    }
    TabShtPont_Anexo = aba("TabShtPont_Anexo", QStringLiteral("Pront. Digitalizado"));
    GridAnexos = nullptr;
    if (ListaProntuario()) {
        // The employee's documents at the client; a new one names this attendance.
        auto* pagina = new QWidget(TabShtPont_Anexo);
        TabShtPont_Anexo->layout()->addWidget(pagina);
        ListaPront_Anexo = ListaProntuario()(
            pagina, [this] { return fInteiroCampo(Atendimento(), "ID_Cliente", 0); },
            [this] { return fInteiroCampo(Atendimento(), "ID_Funcionario", 0); }, [this] { pSalvaAntesItem(); });
        CdsPront_Anexo = ListaPront_Anexo->CdsDoctos_Anexo;
        CdsPront_Anexo->AfterInsert = [this](ClientDataSet& d) {
            d.FieldByName(QStringLiteral("ID_Atendimento"))->SetValue(fValorCampo(Atendimento(), "ID_Atendimento"));
        };
        GridAnexos = ListaPront_Anexo->Grid;
    }
    TabShteSocial = aba("TabShteSocial", QStringLiteral("eSocial"));
    TabShteSocial->layout()->addWidget(
        MakeLabel(TabShteSocial, "LbS2220", QStringLiteral("S-2220 - Monitoramento da Saúde do Trabalhador")));
    DBGridS2220 = lista(TabShteSocial, "DBGridS2220", DM1->CdseSocial_Eventos);
    const QList<QPushButton*> s2220 =
        botoes(TabShteSocial, {{"BtnInS2220", "&Incluir"}, {"BtnEdS2220", "&Editar"}});
    BtnInS2220 = s2220[0];
    BtnEdS2220 = s2220[1];
    LbAvisoS2220 = aviso(TabShteSocial, "LbAvisoS2220");
    TabShteSocial->layout()->addWidget(
        MakeLabel(TabShteSocial, "LbS2221", QStringLiteral("S-2221 - Exame Toxicológico do Motorista Profissional")));
    DBGridS2221 = lista(TabShteSocial, "DBGridS2221", CdseSocial_Eventos2);
    const QList<QPushButton*> s2221 =
        botoes(TabShteSocial, {{"BtnInS2221", "&Incluir"}, {"BtnEdS2221", "&Editar"}});
    BtnInS2221 = s2221[0];
    BtnEdS2221 = s2221[1];
    LbAvisoS2221 = aviso(TabShteSocial, "LbAvisoS2221");
    raiz->addWidget(PgcAtendimento, 1);

    const PainelCadastro painel = fPainelCadastro(this);
    PanelBotoes = painel.Panel;
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;
    // The audit line lives on "Complementos".
    for (QWidget* w : std::initializer_list<QWidget*>{painel.LbUsu_Cad, painel.EdUsu_Cad, painel.LbDta_Cad,
                                                      painel.EdDta_Cad})
        w->setVisible(false);
    raiz->addWidget(PanelBotoes);

    // Lookups: their lists on the first drop-down.
    fLigaLista(DBLkpCmbUnidAtend, CdsDetalhes, "ID_UnidAtend", "Nome_UnidAtend");
    fLigaLista(DBLkpCmbMedico, CdsDetalhes, "ID_Medico", "Nome_MedExam");
    fLigaLista(DBLkpCmbRespTecnico, CdsDetalhes, "ID_RespTecnico", "Nome_RespTecnico");
    fLigaLista(DBLkpCmbMedCoord, CdsDetalhes, "ID_MedCoord", "Nome_MedCoord");
    pListaEscolha(DBLkpCmbUnidAtend, [this] { pCarregaUnidades(); });
    pListaEscolha(DBLkpCmbMedico, [this] { pCarregaMedicos(); });
    pListaEscolha(DBLkpCmbMedCoord, [this] {
        pCarregaLista(DBLkpCmbMedCoord, CdsMedCoord,
                      QStringLiteral("SELECT P.ID_Pessoa AS ID_MedCoord, P.Nome AS Nome_MedCoord FROM Pessoas P"
                                     " INNER JOIN Prof_Cfg PCfg ON P.ID_Pessoa = PCfg.ID_Profissional"
                                     " WHERE P.Usuario IN (1,2) AND PCfg.Medico = 0 AND PCfg.Med_Coordenador = 0"
                                     " ORDER BY Nome_MedCoord"));
    });
    pListaEscolha(DBLkpCmbRespTecnico, [this] {
        QString sql = QStringLiteral("SELECT P.ID_Pessoa AS ID_RespTecnico, P.Nome AS Nome_RespTecnico FROM Pessoas P"
                                     " INNER JOIN Prof_Cfg PCfg ON P.ID_Pessoa = PCfg.ID_Profissional");
        // A partner's attendance lists the partner's own users.
        if (fInteiroCampo(Atendimento(), "Atendimento", 0) == 2)
            sql += QStringLiteral(" INNER JOIN Usu_Cfg UCfg ON P.ID_Pessoa = UCfg.ID_Usuario");
        sql += QStringLiteral(" WHERE P.Usuario IN (1,2) AND PCfg.Medico = 0 AND PCfg.Med_Coordenador = 0");
        if (fInteiroCampo(Atendimento(), "Atendimento", 0) == 2)
            sql += QStringLiteral(" AND UCfg.ID_Parceiro = ")
                   + QString::number(fInteiroCampo(Atendimento(), "ID_Prestadora", 0));
        pCarregaLista(DBLkpCmbRespTecnico, CdsRespTecnico, sql + QStringLiteral(" ORDER BY Nome_RespTecnico"));
    });
    connect(DBLkpCmbUnidAtend, &DBLookupComboBox::dropDown, this, [this] {
        if (!DBLkpCmbUnidAtend->currentText().isEmpty())
            m_unidade = fValorCampo(Atendimento(), "ID_UnidAtend");
    });
    connect(DBLkpCmbMedico, &DBLookupComboBox::dropDown, this, [this] {
        if (!DBLkpCmbMedico->currentText().isEmpty())
            m_medico = fValorCampo(Atendimento(), "ID_Medico");
    });
    connect(DBLkpCmbUnidAtend, &QComboBox::activated, this, [this] { Guard([this] { pUnidadeEscolhida(); }); });
    connect(DBLkpCmbMedico, &QComboBox::activated, this, [this] { Guard([this] { pMedicoEscolhido(); }); });
    connect(CmbTipo_UnidAtend, &QComboBox::activated, this, [this] { Guard([this] { pTipoUnidadeEscolhido(); }); });

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] {
        pGravarAtendimento(BtnOk);
        done(mrOk);
    });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ConnectGuarded(BtnReabrirAtendimento, &QPushButton::clicked, this, [this] { BtnReabrirAtendimentoClick(); });
    connect(PgcAtendimento, &QTabWidget::currentChanged, this, [this] { Guard([this] { PgcAtendimentoChange(); }); });
    pMontaItens();
    pMontaLiberacao();
    pMontaImpressoesAtendimento(*this);
}

int TFrmAtendimentos::StatusMostrado() const
{
    return Atendimento()->FieldByName(QStringLiteral("Status"))->Tag();
}

void TFrmAtendimentos::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    ClientDataSet* a = Atendimento();
    pSetCli_Cfg(fInteiroCampo(a, "ID_Cliente", 0));
    Field* dtaCad = a->FieldByName(QStringLiteral("Dta_Cad"));
    bool novo = false;
    if (dtaCad->IsNull() && dtaCad->Tag() == 0) {
        dtaCad->SetTag(1);
        SetCaption(Caption() + fSufixoNovoRegistro());
        novo = true;
    } else {
        SetTag(this, 1);
        PanelBotoes->setFocus();
    }
    a->FieldByName(QStringLiteral("Status"))->SetTag(fInteiroCampo(a, "Status", 0));
    LbID_Atendimento->setText(fNumeroAtendimento(fInteiroCampo(a, "ID_Atendimento", 0)));
    const int tipo = fInteiroCampo(a, "Tipo_Exame", 0);
    CmbTipo_Exame->setCurrentIndex(tipo - 2);
    LbModulo->setText(fTextoModulo(tipo, fInteiroCampo(a, "Atendimento", 0)));
    m_tipoUnidade = fInteiroCampo(a, "Tipo_UnidAtend", 0);
    CmbTipo_UnidAtend->setCurrentIndex(m_tipoUnidade);
    EdInicio->setText(fValorCampo(a, "Dta_IniAtend").toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    EdTermino->setText(fValorCampo(a, "Dta_FinAtend").toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    pCabecalho();
    pDadosFuncionario();

    // Tabs by the rights.
    const auto pode = [](qint16 recurso, qint16 op) {
        return fPermissao(kMenu, kModulo, recurso, nivRecurso, op, false, false);
    };
    DireitosAbas dr;
    dr.prontuario = pode(1, opAcesso);
    dr.exFisico = pode(2, opAcesso);
    dr.riscos = pode(3, opConsultar);
    dr.procedimentos = pode(4, opConsultar);
    dr.doencas = pode(9, opConsultar);
    dr.anotacoes = pode(10, opAcesso);
    dr.aso = pode(11, opAcesso);
    dr.receituario = pode(12, opConsultar);
    dr.guias = fPermissao(kMenu, kModuloGuias, 1, nivModulo, opConsultar, false, false);
    const QList<bool> visiveis = fAbasVisiveis(tipo, dr, texto(DM1->CdsCfgConn, "ProntAnexo"), novo);
    const QList<QWidget*> abas = Abas();
    {
        // Hiding a tab moves the current tab onto the next one, which may be
        // hidden in its turn: none of them loads anything meanwhile.
        const QSignalBlocker mudancas(PgcAtendimento);
        for (int i = 0; i < abas.size(); ++i)
            PgcAtendimento->setTabVisible(PgcAtendimento->indexOf(abas[i]), visiveis[i]);
    }
    if (visiveis[abProntuario] && !fPermissao(kMenu, kModulo, 0, nivModulo, opAlterar, false, false))
        SetTag(TabShtProntuario, 1);
    SetTag(TabShtDoencasDiag, -1);

    pMontaAnamnese();
    pAbrirDetalhe(CdsAtend_Ad);
    pHabilitaCampos(StatusMostrado() == 0);
    if (!visiveis[abProntuario])
        PgcAtendimentoChange();
    DM1->CdseSocial_Eventos->Close();
    CdseSocial_Eventos2->Close();
}

void TFrmAtendimentos::pCabecalho()
{
    ClientDataSet* a = Atendimento();
    const bool pedeLocal = EdNome_Local->text().isEmpty() && Tag(DsAtendimentos) == 0;
    const int local = fInteiroCampo(a, "ID_Local", 0);
    if (pedeLocal && local == 0) {
        EdNome_Local->setText(EdNome_Empresa->text());
        EdCod_Local->setText(QStringLiteral("0"));
    }
    const ConsultaCabecalho c =
        fConsultaCabecalho(fInteiroCampo(a, "ID_Atendimento", 0), pedeLocal, local != 0, Tag(LbFuncionario));
    pRetornaDataSetServer(CdsDetalhes, c.sql);
    for (DBLookupComboBox* cmb : {DBLkpCmbUnidAtend, DBLkpCmbMedico, DBLkpCmbRespTecnico, DBLkpCmbMedCoord})
        cmb->SetListDataSet(CdsDetalhes);
    EdNome_Prestadora->setText(texto(CdsDetalhes, "Nome_Prestadora"));
    if (EdDsc_Lotacao->text().isEmpty() && c.colunasLocal) {
        if (local > 0) {
            EdNome_Local->setText(texto(CdsDetalhes, "Nome_Estab"));
            EdCod_Local->setText(texto(CdsDetalhes, "Cod_Estab"));
        }
        EdDsc_Lotacao->setText(texto(CdsDetalhes, "Dsc_Amb"));
        EdCod_Lotacao->setText(texto(CdsDetalhes, "codAmb"));
        EdDsc_Cargo->setText(texto(CdsDetalhes, "Dsc_Cargo"));
        EdCod_Cargo->setText(texto(CdsDetalhes, "Cod_Cargo"));
    }
}

void TFrmAtendimentos::pDadosFuncionario()
{
    const int tag = Tag(LbFuncionario);
    if (tag == 2) {
        EdDta_Nascimento->setText(dataTexto(fValorCampo(CdsDetalhes, "Dta_Nascimento")));
        SetTag(LbSexo, fInteiroCampo(CdsDetalhes, "Sexo", 0));
    }
    if (tag > 0) {
        EdDta_Admissao->setText(dataTexto(fValorCampo(CdsDetalhes, "Dta_Admissao")));
        EdSexo->setText(fSexoTexto(Tag(LbSexo)));
        EdTipo_Sanguineo->setText(fTipoSanguineoTexto(fInteiroCampo(CdsDetalhes, "Tipo_Sanguineo", 0)));
    }
    const QVariant cad = fValorCampo(Atendimento(), "Dta_Cad");
    const QDate referencia = cad.isNull() ? QDate::currentDate() : cad.toDate();
    const QDate nascimento = QDate::fromString(EdDta_Nascimento->text(), QStringLiteral("dd/MM/yyyy"));
    if (nascimento.isValid())
        EdIdade->setText(fIdadeAnoMes(true, nascimento, referencia));
    const QDate admissao = QDate::fromString(EdDta_Admissao->text(), QStringLiteral("dd/MM/yyyy"));
    if (fInteiroCampo(Atendimento(), "Tipo_Exame", 0) != teAdmissional && admissao.isValid())
        EdTempo_Servico->setText(fIdadeAnoMes(true, admissao, referencia));
}

void TFrmAtendimentos::pHabilitaCampos(bool bAberto)
{
    ClientDataSet* a = Atendimento();
    const int tipo = fInteiroCampo(a, "Tipo_Exame", 0);
    pHabDBEdit(DBEdCod_Senha, bAberto);
    const bool unidade =
        fInteiroCampo(a, "App", 0) != 3 && tipo < 8 && fInteiroCampo(a, "Atendimento", 0) != 2 && bAberto;
    CmbTipo_UnidAtend->setEnabled(unidade);
    DBLkpCmbUnidAtend->setEnabled(unidade);
    DBLkpCmbMedico->setEnabled(tipo < 8 && bAberto);
    pHabDBMemo(DBMemoAnota_ExFisico, bAberto);
    pHabilitaProntuario(bAberto);
}

void TFrmAtendimentos::pAbrirDetalhe(ClientDataSet* Cds)
{
    const int id = fInteiroCampo(Atendimento(), "ID_Atendimento", 0);
    if (Cds->Active()) {
        if (Cds->params().isEmpty() || Cds->params()[0].value.toInt() != -1
            || fInteiroCampo(DM1->CdsFuncionarios, "ID_Pessoa", 0) <= 0)
            return;
        Cds->Close();
    }
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->params()[0].value = id > 0 ? id : -1;
    Cds->Open();
}

QString TFrmAtendimentos::fUltimoAtendimento()
{
    ClientDataSet* a = Atendimento();
    return fExisteServer(QStringLiteral("SELECT ID_Atendimento FROM Atendimentos WHERE ID_Cliente = %1"
                                        " AND ID_Funcionario = %2 AND Tipo_Exame < 9"
                                        " ORDER BY ID_Atendimento DESC LIMIT 1")
                             .arg(fInteiroCampo(a, "ID_Cliente", 0))
                             .arg(fInteiroCampo(a, "ID_Funcionario", 0)),
                         QStringLiteral("ID_Atendimento"), QString());
}

// The release right, read once for both tabs that need it; the ASO tab's
// first display may still take the release away afterwards.
void TFrmAtendimentos::pLeDireitoLiberacao()
{
    if (std::exchange(m_direitoLiberacaoLido, true))
        return;
    const bool direito = fPermissao(kMenu, kModulo, 11, nivRecurso, opAcesso, false, false);
    SetTag(BtnLiberarASO, direito ? 0 : 1);
    SetTag(BtnReabrirAtendimento, direito ? 0 : 1);
}

bool TFrmAtendimentos::fDireitoLiberacao() const
{
    return Tag(BtnLiberarASO) != 1;
}

bool TFrmAtendimentos::fUltimo() const
{
    const int ultimo = Tag(LbDta_Conclusao) > 0 ? Tag(LbDta_Conclusao) : Tag(TabShtASO);
    return ultimo > 0 && ultimo == fInteiroCampo(Atendimento(), "ID_Atendimento", 0);
}

void TFrmAtendimentos::PgcAtendimentoChange()
{
    // A hidden tab loads nothing.
    if (!PgcAtendimento->isTabVisible(PgcAtendimento->currentIndex()))
        return;
    QWidget* p = PgcAtendimento->currentWidget();
    const bool aberto = StatusMostrado() == 0;
    const auto botoesLista = [&](QPushButton* incluir, QPushButton* excluir, ClientDataSet* ds) {
        incluir->setEnabled(aberto);
        excluir->setEnabled(incluir->isEnabled() && ds->Active() && !ds->IsEmpty());
    };
    if (p == TabShtExFisico) {
        pAbaExFisico();
    } else if (p == TabShtRiscos) {
        pAbrirDetalhe(CdsAtend_Riscos);
        pHabBotoesItens();
    } else if (p == TabShtProcedimentos) {
        pAbrirDetalhe(CdsAtend_Exames);
        pHabBotoesItens();
    } else if (p == TabShtGuia_EncAtend) {
        if (!CdsGuia_EncAtend->Active()) {
            ClientDataSet* a = Atendimento();
            if (CdsGuia_EncAtend->params().isEmpty())
                CdsGuia_EncAtend->FetchParams();
            CdsGuia_EncAtend->params()[0].value = fInteiroCampo(a, "ID_Cliente", 0);
            CdsGuia_EncAtend->params()[1].value = fInteiroCampo(a, "ID_Funcionario", 0);
            CdsGuia_EncAtend->params()[2].value = fInteiroCampo(a, "ID_Atendimento", 0);
            CdsGuia_EncAtend->Open();
        }
        pHabBotoesItens();
    } else if (p == TabShtDoencasDiag) {
        if (Tag(TabShtDoencasDiag) == -1)
            SetTag(TabShtDoencasDiag, fPermissao(kMenu, kModulo, 9, nivRecurso, opAlterar, false, false) ? 0 : 1);
        pHabDBMemo(DBMemoDoencasDiag, Tag(TabShtDoencasDiag) == 0 && aberto);
        pAbrirDetalhe(CdsAtend_DoencasDiag);
        botoesLista(BtnInDoencas, BtnExDoencas, CdsAtend_DoencasDiag);
    } else if (p == TabShtAnota_Medica) {
        pHabDBMemo(DBMemoAnota_Medica, aberto);
    } else if (p == TabShtASO) {
        if (!m_abaASOMostrada) {
            m_abaASOMostrada = true;
            pLeDireitoLiberacao();
            const RegrasASOInstalacao inst =
                fRegrasASOInstalacao(DM1->SQLConnQRTN->Tag(), texto(Atendimento(), "Status"),
                                     texto(DM1->CdsCfgConn, "Nro_AcessoCli"), texto(DM1->CdsUsuConn, "Medico"));
            if (inst.aplica) {
                BtnImpr_ASO->setEnabled(inst.imprimir);
                BtnImpr_ASOSR->setEnabled(inst.imprimirSemResultado);
                if (inst.semLiberacao)
                    SetTag(BtnLiberarASO, 1);
            }
            SetTag(TabShtASO, fUltimoAtendimento().toInt());
        }
        pAtualizaAbaASO();
        if (DBLkpCmbParecer->isVisible() || DBLkpCmbParecer->isVisibleTo(TabShtASO))
            pCarregaParecer();
    } else if (p == TabShtReceituario) {
        pAbrirDetalhe(CdsAtend_Medicamentos);
        botoesLista(BtnInMedicamentos, BtnExMedicamentos, CdsAtend_Medicamentos);
    } else if (p == TabShtComplementos) {
        if (EdUsu_Cad->text().isEmpty())
            pAbaComplementos();
    } else if (p == TabShtPont_Anexo) {
        if (ListaPront_Anexo && !CdsPront_Anexo->Active())
            ListaPront_Anexo->pAbre();
    } else if (p == TabShteSocial) {
        pAbaeSocial();
    }
}

void TFrmAtendimentos::pAbaComplementos()
{
    ClientDataSet* a = Atendimento();
    const int tipo = fInteiroCampo(a, "Tipo_Exame", 0);
    const bool aberto = StatusMostrado() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{LbRespTecnico, DBLkpCmbRespTecnico, LbMedCoord, DBLkpCmbMedCoord})
        w->setVisible(tipo < 8);
    const bool fechamento = tipo == 8;
    LbDta_Conclusao->setVisible(fechamento);
    DtpDta_Conclusao->setVisible(fechamento);
    pLeDireitoLiberacao();
    const bool direito = Tag(BtnReabrirAtendimento) != 1;
    if (fechamento) {
        DtpDta_Conclusao->setDataSource(DsAtendimentos);
        DtpDta_Conclusao->setDataField(QStringLiteral("Dta_Atestado"));
        DtpDta_Conclusao->setEnabled(direito && aberto);
        SetTag(LbDta_Conclusao, fUltimoAtendimento().toInt());
    }
    const BotaoReabrir r = fBotaoReabrir(direito, tipo, StatusMostrado(), fUltimo());
    BtnReabrirAtendimento->setVisible(r.visivel);
    BtnReabrirAtendimento->setEnabled(r.habilitado);
    DBLkpCmbRespTecnico->setEnabled(aberto);
    DBLkpCmbMedCoord->setEnabled(aberto);
    if (fInteiroCampo(a, "Orig_Registro", 0) == 1)
        EdOrig_Registro->setText(QStringLiteral("Cadastro"));
    EdDta_IniAtend->setText(fValorCampo(a, "Dta_IniAtend").toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    EdDta_FinAtend->setText(fValorCampo(a, "Dta_FinAtend").toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    EdUsu_Cad->setText(texto(CdsDetalhes, "Usuario"));
    const QVariant cad = fValorCampo(a, "Dta_Cad");
    if (!cad.isNull())
        EdDta_Cad->setText(dataTexto(cad) + u' ' + fValorCampo(a, "Hora_Cad").toTime().toString(QStringLiteral("hh:mm:ss")));
}

bool TFrmAtendimentos::pRodaPagina(int iDelta)
{
    const int pagina = PgcAtendimento->currentIndex();
    QScrollArea* scb = pagina == abProntuario ? ScbProntuario : pagina == abExFisico ? ScbExMedico : nullptr;
    if (!scb || iDelta == 0)
        return false;
    QScrollBar* barra = scb->verticalScrollBar();
    barra->setValue(fPosicaoRoda(barra->value(), barra->singleStep(), barra->maximum() + barra->pageStep(), iDelta < 0));
    return true;
}

void TFrmAtendimentos::wheelEvent(QWheelEvent* event)
{
    if (pRodaPagina(event->angleDelta().y()))
        event->accept();
    else
        FormBase::wheelEvent(event);
}

bool TFrmAtendimentos::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == ScbProntuario->viewport() || watched == ScbExMedico->viewport())
        && pRodaPagina(static_cast<QWheelEvent*>(event)->angleDelta().y()))
        return true;
    return FormBase::eventFilter(watched, event);
}

// Step 1, the certificate date, is the bound picker's own: the field's date
// or "Selecione »".
void TFrmAtendimentos::pAtualizaAbaASO()
{
    ClientDataSet* a = Atendimento();
    const int tipo = fInteiroCampo(a, "Tipo_Exame", 0);
    const bool aberto = texto(a, "Status") == QStringLiteral("0");
    DBLkpCmbParecer->setVisible(aberto);
    pHabDBMemo(DBMemoParecer_Medico, aberto);
    const bool direito = fDireitoLiberacao();
    const bool ultimo = fUltimo();
    BtnDesligarFunc->setEnabled(fDesligarHabilitado(direito, tipo, ultimo, StatusMostrado()));
    const QVariant inicio = fValorCampo(a, "Dta_Inicio");
    const QVariant demissao = fValorCampo(a, "Dta_Demissao");
    LbDta_Inicio->setText(tipo == teMudancaFuncao ? QStringLiteral("Data Início") : QStringLiteral("Data Admissão"));
    LbDta_Inicio->setVisible(!inicio.isNull());
    EdDta_Inicio->setVisible(!inicio.isNull());
    EdDta_Inicio->setText(dataTexto(inicio));
    LbDta_Demissao->setVisible(!demissao.isNull());
    EdDta_Demissao->setVisible(!demissao.isNull());
    EdDta_Demissao->setText(dataTexto(demissao));
    BtnDesligarFunc->setText(demissao.isNull() ? QStringLiteral("Desligar Funcionário")
                                               : QStringLiteral("Excluir Data Desligamento"));
    const QVariant parecer = fValorCampo(a, "ID_Parecer");
    if (parecer.isNull())
        EdDscParecer->clear();
    else if (EdDscParecer->text().isEmpty() && parecer.toInt() > 0)
        EdDscParecer->setText(fRetornaCampo(
            QStringLiteral("SELECT Descricao FROM Atend_Parecer WHERE ID_Parecer = ") + QString::number(parecer.toInt()),
            QStringLiteral("Descricao")));
    EdDscParecer->setVisible(!DBLkpCmbParecer->isVisibleTo(TabShtASO));
    BtnLiberarASO->setText(StatusMostrado() == 1 ? QStringLiteral("Excluir Data Atestado")
                                                 : QStringLiteral("Liberar Atestado"));
    BtnLiberarASO->setEnabled(fLiberarHabilitado(direito, tipo, ultimo, !demissao.isNull()));
}

void TFrmAtendimentos::pCarregaParecer()
{
    if (CdsAtend_Parecer->Active())
        return;
    pCarregaParecerAtual(CdsAtend_Parecer, fValorCampo(Atendimento(), "ID_Parecer"));
}

// --- Lookups -------------------------------------------------------------------------------------------------

void TFrmAtendimentos::pCarregaLista(DBLookupComboBox* Combo, ClientDataSet* Lista, const QString& sSQL)
{
    if (Combo->ListDataSet() != Lista)
        Combo->SetListDataSet(Lista);
    pRetornaDataSetServer(Lista, sSQL);
}

void TFrmAtendimentos::pCarregaUnidades()
{
    if (CmbTipo_UnidAtend->currentIndex() == 1)
        pCarregaLista(DBLkpCmbUnidAtend, CdsUnidAtend,
                      QStringLiteral("SELECT P.ID_Pessoa AS ID_UnidAtend, ") + fNomeUnidadeSQL(QStringLiteral("P"))
                          + QStringLiteral(" AS Nome_UnidAtend FROM Pessoas P WHERE P.Parceiro = 1 AND P.ID_Pessoa IN"
                                           " (SELECT ID_Parceiro FROM Parc_Cfg PCFG WHERE ID_Parceiro = P.ID_Pessoa"
                                           " AND PCFG.Credenciada = 0) ORDER BY Nome_UnidAtend"));
    else
        pCarregaLista(DBLkpCmbUnidAtend, CdsUnidAtend,
                      QStringLiteral("SELECT ID_Pessoa AS ID_UnidAtend, ") + fNomeUnidadeSQL(QString())
                          + QStringLiteral(" AS Nome_UnidAtend FROM Pessoas WHERE Empresa = 1 ORDER BY Nome_UnidAtend"));
}

void TFrmAtendimentos::pCarregaMedicos()
{
    if (DBLkpCmbUnidAtend->currentText().isEmpty())
        return;
    QString sql;
    if (CmbTipo_UnidAtend->currentIndex() == 1) {
        sql = QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome AS Nome_MedExam FROM Pessoas P"
                             " INNER JOIN Usu_Cfg UCfg ON P.ID_Pessoa = UCfg.ID_Usuario"
                             " INNER JOIN Prof_Cfg PCfg ON P.ID_Pessoa = PCfg.ID_Profissional"
                             " WHERE P.Usuario IN (4,5) AND PCfg.Medico = 0");
        if (DM1->SQLConnQRTN->Tag() == 3)
            sql += QStringLiteral(" AND UCfg.ID_Parceiro = ")
                   + QString::number(fInteiroCampo(Atendimento(), "ID_UnidAtend", 0));
    } else {
        sql = QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome AS Nome_MedExam FROM Pessoas P"
                             " INNER JOIN Prof_Cfg PCfg ON P.ID_Pessoa = PCfg.ID_Profissional"
                             " WHERE P.Usuario IN (1,2,3) AND PCfg.Medico = 0");
    }
    pCarregaLista(DBLkpCmbMedico, CdsMedicos, sql + QStringLiteral(" ORDER BY Nome_MedExam"));
}

void TFrmAtendimentos::pEditaLinha()
{
    if (!Atendimento()->IsEditing())
        Atendimento()->Edit();
}

void TFrmAtendimentos::pTipoUnidadeEscolhido()
{
    pEditaLinha();
    const int item = CmbTipo_UnidAtend->currentIndex();
    Atendimento()->FieldByName(QStringLiteral("Tipo_UnidAtend"))->SetAsInteger(item);
    if (item == m_tipoUnidade)
        return;
    Atendimento()->FieldByName(QStringLiteral("ID_UnidAtend"))->Clear();
    Atendimento()->FieldByName(QStringLiteral("ID_Medico"))->Clear();
    pCarregaLista(DBLkpCmbUnidAtend, CdsUnidAtend,
                  QStringLiteral("SELECT ID_Pessoa AS ID_UnidAtend, Nome AS Nome_UnidAtend FROM Pessoas"
                                 " WHERE ID_Pessoa = -1"));
    pCarregaLista(DBLkpCmbMedico, CdsMedicos,
                  QStringLiteral("SELECT ID_Pessoa AS ID_Medico, Nome AS Nome_MedExam FROM Pessoas WHERE ID_Pessoa = -1"));
    m_tipoUnidade = item;
    SetTag(LbTipo_Exame, 1);
}

void TFrmAtendimentos::pUnidadeEscolhida()
{
    const QVariant unidade = fValorCampo(Atendimento(), "ID_UnidAtend");
    if (unidade == m_unidade)
        return;
    m_unidade = unidade;
    if (fInteiroCampo(Atendimento(), "ID_Medico", 0) > 0) {
        pEditaLinha();
        Atendimento()->FieldByName(QStringLiteral("ID_Medico"))->Clear();
        m_medico = QVariant();
        if (!CdsMedicos->Active() || CdsMedicos->RecordCount() <= 1)
            pCarregaMedicos();
    }
    SetTag(LbTipo_Exame, 1);
}

void TFrmAtendimentos::pMedicoEscolhido()
{
    const QVariant medico = fValorCampo(Atendimento(), "ID_Medico");
    if (medico == m_medico)
        return;
    m_medico = medico;
    SetTag(LbTipo_Exame, 1);
}

// --- Saving, reopening, closing ---------------------------------------------------------------------------

void TFrmAtendimentos::pGravarAtendimento(QPushButton* Botao)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    ClientDataSet* a = Atendimento();
    if (fValorCampo(a, "ID_UnidAtend").isNull()) {
        DBLkpCmbUnidAtend->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da unidade de atendimento."));
    }
    if (a->IsEditing() || a->ChangeCount() > 0) {
        if (fInteiroCampo(a, "Tipo_Exame", 0) == teComplementares && texto(a, "Status") == QStringLiteral("0")
            && !fValorCampo(a, "Dta_Atestado").isNull()) {
            pEditaLinha();
            if (Botao == BtnOk) {
                pAbrirDetalhe(CdsAtend_Exames);
                QList<int> resultados;
                for (int i = 0; i < CdsAtend_Exames->RecordCount(); ++i)
                    resultados << CdsAtend_Exames->valueAt(i, CdsAtend_Exames->FieldByName(QStringLiteral("Resultado"))->Index())
                                      .toInt();
                const QString recusa =
                    fRecusaFechamento(resultados, fValorCampo(a, "Dta_Atestado").toDate(), QDate::currentDate());
                if (!recusa.isEmpty())
                    MsgBoxAbort(recusa);
                a->FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
                a->FieldByName(QStringLiteral("Dta_FinAtend"))->SetValue(QDateTime::currentDateTime());
                DtpDta_Conclusao->setEnabled(false);
            } else {
                a->FieldByName(QStringLiteral("Dta_Atestado"))->Clear();
            }
        }
        if (a->IsEditing())
            a->Post();
    }
    // The row, its memos and the record's rows: one transaction.
    pAplicaComDetalhes(a, {CdsAtend_Ad, CdsProntuarios, CdsPront_Anamnese, CdsPront_AnamObs, CdsPront_Evolucao,
                           CdsAtend_ExFisico, CdsAtend_ExFisAnam, CdsAtend_ExFisObs});
    if (Tag(LbTipo_Exame) == 1) {
        // The exams the server gave the new unit or doctor, the list on the
        // exam it showed: a button that saved first goes on with that exam.
        if (CdsAtend_Exames->Active()) {
            const QVariant exame = fValorCampo(CdsAtend_Exames, "ID_Exame");
            pReabreDataSet(CdsAtend_Exames);
            if (!exame.isNull())
                CdsAtend_Exames->Locate(QStringLiteral("ID_Exame"), exame);
        }
        SetTag(LbTipo_Exame, 0);
    }
}

void TFrmAtendimentos::BtnReabrirAtendimentoClick()
{
    if (!Confirma(QStringLiteral("Deseja realmente reabrir este atendimento?")))
        Abort();
    ClientDataSet* a = Atendimento();
    pEditaLinha();
    a->FieldByName(QStringLiteral("Dta_Atestado"))->Clear();
    a->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
    a->FieldByName(QStringLiteral("Status"))->SetTag(0);
    BtnInExames->setEnabled(true);
    BtnExExames->setEnabled(CdsAtend_Exames->Active() && !CdsAtend_Exames->IsEmpty());
    DtpDta_Conclusao->setEnabled(true);
    BtnReabrirAtendimento->setEnabled(false);
}

bool TFrmAtendimentos::FormCloseQuery()
{
    ClientDataSet* a = Atendimento();
    if (a->Active() && (a->IsEditing() || a->ChangeCount() > 0))
        return fVerificaAlteracoes(a, false);
    if (CdsAtend_Ad->Active() && (CdsAtend_Ad->IsEditing() || CdsAtend_Ad->ChangeCount() > 0))
        return fVerificaAlteracoes(CdsAtend_Ad, false);
    return true;
}

void TFrmAtendimentos::FormClose()
{
    ClientDataSet* a = Atendimento();
    if (a->Active()) {
        if (a->IsEditing())
            a->Cancel();
        if (a->ChangeCount() > 0)
            a->CancelUpdates();
    }
    for (ClientDataSet* ds : {CdsAtend_Ad, CdsProntuarios, CdsPront_Anamnese, CdsPront_AnamObs, CdsPront_Evolucao,
                              CdsAtend_ExFisico, CdsAtend_ExFisAnam, CdsAtend_ExFisObs, CdsAtend_Riscos,
                              CdsAtend_Exames, CdsAtend_DoencasDiag, CdsAtend_Medicamentos, CdsGuia_EncAtend,
                              CdsPront_Anexo}) {
        if (ds->Active()) {
            if (ds->IsEditing())
                ds->Cancel();
            ds->CancelUpdates();
        }
        ds->Close();
    }
    for (ClientDataSet* ds : {CdsUnidAtend, CdsMedicos, CdsMedCoord, CdsRespTecnico, CdsAtend_Parecer, CdsDetalhes})
        ds->Close();
    ClientDataSet* e = DM1->CdseSocial_Eventos;
    e->Close();
    e->SetFilter(QString());
    e->SetFiltered(false);
    CdseSocial_Eventos2->Close();
}

} // namespace vemo

#include "moc_UAtendimentos.cpp"
