#include "UCompromissos.h"

#include "UCadastro.h"
#include "UCamposModulos.h"
#include "UControlesCadastro.h"
#include "UDM1.h"
#include "UFuncoes.h"
#include "UFuncoesForm.h"
#include "UGaugePizza.h"
#include "UPesquisa.h"
#include "UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Format.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

namespace {

Field* campo(ClientDataSet* ds, const char* nome)
{
    return ds->FieldByName(QString::fromLatin1(nome));
}

QString textoUsuario(const char* nome)
{
    const ClientDataSet* u = DM1->CdsUsuConn;
    const Field* f = u->Active() ? u->FindField(QString::fromLatin1(nome)) : nullptr;
    return f ? f->AsString() : QString();
}

// A row of the dataset is being changed.
void pEmEdicao(ClientDataSet* ds)
{
    if (!ds->IsEditing())
        ds->Edit();
}

bool pendente(ClientDataSet* ds)
{
    return ds->Active() && (ds->IsEditing() || ds->ChangeCount() > 0);
}

QTimeEdit* horaBox(QWidget* pai, const char* nome)
{
    auto* h = MakeNamed<QTimeEdit>(pai, nome);
    h->setDisplayFormat(QStringLiteral("HH:mm"));
    return h;
}

// A detail row of the appointment on the appointment's provider connection.
ClientDataSet* detalhe(QObject* dono, const char* nome, const char* provedor)
{
    auto* ds = new ClientDataSet(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    ds->SetProviderName(QString::fromLatin1(provedor));
    ds->SetRemoteServer(DM1->DMUsuarios);
    return ds;
}

ClientDataSet* lista(QObject* dono, const char* nome)
{
    auto* ds = new ClientDataSet(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    return ds;
}

// The red mark of a field required for now.
QLabel* marca(QWidget* pai, const char* nome)
{
    QLabel* l = MakeLabel(pai, nome, QStringLiteral("*"));
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    return l;
}

} // namespace

void pCamposCompromissos(ClientDataSet* Cds)
{
    static const bool registrado = (TFrmCompromissos::RegistraCampos(), true);
    Q_UNUSED(registrado);
    pCamposModulo(Cds);
}

void pRegistraCompromissos()
{
    RegistraForm<TFrmCompromissos>();
}

TFrmCompromissos::TFrmCompromissos(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCompromissos"));
    SetCaption(QStringLiteral("Vemo® q5 - Compromissos"));

    DsCompromissos = new DataSource(this);
    DsCompromissos->setObjectName(QStringLiteral("DsCompromissos"));
    DsCompromissos->SetDataSet(DM1->CdsCompromissos);

    CdsComp_Ad = detalhe(this, "CdsComp_Ad", "DspComp_Ad");
    CdsComp_Obs = detalhe(this, "CdsComp_Obs", "DspComp_Obs");
    auto* dsAd = new DataSource(CdsComp_Ad, this);
    auto* dsObs = new DataSource(CdsComp_Obs, this);
    CdsDetalhe = lista(this, "CdsDetalhe");
    CdsTipos = lista(this, "CdsTipos");
    CdsContatos = lista(this, "CdsContatos");
    CdsProprietarios = lista(this, "CdsProprietarios");

    auto* dados = new QWidget(this);
    dados->setObjectName(QStringLiteral("PanelDados"));
    auto* g = new QGridLayout(dados);
    auto rotulo = [&](const char* nome, const QString& texto, int linha, int coluna, int colunas = 1) {
        g->addWidget(MakeLabel(dados, nome, texto), linha, coluna, 1, colunas);
    };
    auto liga = [&](auto* w, const char* campoNome) {
        w->setDataSource(DsCompromissos);
        w->setDataField(QString::fromLatin1(campoNome));
        return w;
    };

    LbID = MakeLabel(dados, "LbID", QString());
    LbID->setVisible(false);
    LbPessoa = MakeLabel(dados, "LbPessoa", QStringLiteral("Pessoa"));
    LbContato = MakeLabel(dados, "LbContato", QStringLiteral("Contato"));

    rotulo("LbTipoCompromisso", QStringLiteral("Tipo Compromisso"), 0, 0);
    CmbTipoCompromisso = liga(MakeNamed<DBLookupComboBox>(dados, "CmbTipoCompromisso"), "ID_TipoCompromisso");
    CmbTipoCompromisso->SetListDataSet(CdsTipos);
    CmbTipoCompromisso->SetKeyField(QStringLiteral("ID_TipoCompromisso"));
    CmbTipoCompromisso->SetListField(QStringLiteral("Dsc_TipoCompromisso"));
    g->addWidget(CmbTipoCompromisso, 1, 0);
    LbCadastroTipo = MakeLabel(dados, "LbCadastroTipo", QStringLiteral("<a href=\"#\">Cadastro</a>"));
    g->addWidget(LbCadastroTipo, 0, 1);
    rotulo("LbAssunto", QStringLiteral("Assunto"), 0, 2, 3);
    DBEdAssunto = liga(MakeNamed<DBEdit>(dados, "DBEdAssunto"), "Assunto");
    g->addWidget(DBEdAssunto, 1, 2, 1, 3);

    rotulo("LbDta_Inicio", QStringLiteral("Data de Início"), 2, 0);
    DtpInicio = liga(MakeNamed<DBDataPicker>(dados, "DtpInicio"), "Dta_Inicio");
    HoraInicio = horaBox(dados, "HoraInicio");
    g->addWidget(DtpInicio, 3, 0);
    g->addWidget(HoraInicio, 3, 1);
    rotulo("LbDta_Conclusao", QStringLiteral("Data da Conclusão"), 2, 2);
    LbObrigConclusao = marca(dados, "LbObrigConclusao");
    g->addWidget(LbObrigConclusao, 2, 3);
    DtpConclusao = liga(MakeNamed<DBDataPicker>(dados, "DtpConclusao"), "Dta_Conclusao");
    HoraConclusao = horaBox(dados, "HoraConclusao");
    g->addWidget(DtpConclusao, 3, 2);
    g->addWidget(HoraConclusao, 3, 3);

    rotulo("LbPrioridade", QStringLiteral("Prioridade"), 4, 0);
    CmbPrioridade = MakeNamed<QComboBox>(dados, "CmbPrioridade");
    CmbPrioridade->addItems({QStringLiteral("Baixa"), QStringLiteral("Normal"), QStringLiteral("Alta")});
    g->addWidget(CmbPrioridade, 5, 0);
    rotulo("LbStatus", QStringLiteral("Status"), 4, 1);
    CmbStatus = MakeNamed<QComboBox>(dados, "CmbStatus");
    g->addWidget(CmbStatus, 5, 1);
    rotulo("LbConcluido", QStringLiteral("% Conclusão"), 4, 2);
    CmbConcluido = MakeNamed<QComboBox>(dados, "CmbConcluido");
    g->addWidget(CmbConcluido, 5, 2);
    GaugeConcluido = MakeNamed<TGaugePizza>(dados, "GaugeConcluido");
    g->addWidget(GaugeConcluido, 4, 3, 2, 1);
    for (QComboBox* c : {CmbPrioridade, CmbStatus, CmbConcluido})
        pIgnoraDigitacao(c);

    ChkParticular = liga(MakeNamed<DBCheckBox>(dados, "ChkParticular"), "Particular");
    ChkParticular->setText(QStringLiteral("Particular"));
    ChkInterno = liga(MakeNamed<DBCheckBox>(dados, "ChkInterno"), "Interno");
    ChkInterno->setText(QStringLiteral("Compromisso Interno"));
    g->addWidget(ChkParticular, 6, 0);
    g->addWidget(ChkInterno, 6, 1);

    g->addWidget(LbPessoa, 7, 0);
    DBEdID_Pessoa = liga(MakeNamed<DBEdit>(dados, "DBEdID_Pessoa"), "ID_Pessoa");
    g->addWidget(DBEdID_Pessoa, 8, 0);
    EdNome_Pessoa = MakeNamed<QLineEdit>(dados, "EdNome_Pessoa");
    EdNome_Pessoa->setReadOnly(true);
    g->addWidget(EdNome_Pessoa, 8, 1, 1, 3);
    LbPesquisar = MakeLabel(dados, "LbPesquisar", QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    g->addWidget(LbPesquisar, 8, 4);
    g->addWidget(LbContato, 9, 0);
    CmbContato = liga(MakeNamed<DBLookupComboBox>(dados, "CmbContato"), "ID_Contato");
    CmbContato->SetListDataSet(CdsContatos);
    CmbContato->SetKeyField(QStringLiteral("ID_Contato"));
    CmbContato->SetListField(QStringLiteral("Nome_Contato"));
    g->addWidget(CmbContato, 10, 0, 1, 4);

    ChkLembrete = liga(MakeNamed<DBCheckBox>(dados, "ChkLembrete"), "Lembrete");
    ChkLembrete->setText(QStringLiteral("Lembrete"));
    g->addWidget(ChkLembrete, 11, 0);
    rotulo("LbDta_Lembrete", QStringLiteral("Data do Lembrete"), 11, 1);
    LbObrigLembrete = marca(dados, "LbObrigLembrete");
    g->addWidget(LbObrigLembrete, 11, 2);
    DtpLembrete = liga(MakeNamed<DBDataPicker>(dados, "DtpLembrete"), "Dta_Lembrete");
    HoraLembrete = horaBox(dados, "HoraLembrete");
    g->addWidget(DtpLembrete, 12, 1);
    g->addWidget(HoraLembrete, 12, 2);

    rotulo("LbProprietario", QStringLiteral("Proprietário"), 13, 0);
    CmbProprietario = liga(MakeNamed<DBLookupComboBox>(dados, "CmbProprietario"), "ID_Proprietario");
    CmbProprietario->SetListDataSet(CdsProprietarios);
    CmbProprietario->SetKeyField(QStringLiteral("ID_Proprietario"));
    CmbProprietario->SetListField(QStringLiteral("Nome_Proprietario"));
    g->addWidget(CmbProprietario, 14, 0, 1, 2);
    rotulo("LbQuemIncluiu", QStringLiteral("Quem Incluiu"), 13, 2);
    EdQuemIncluiu = MakeNamed<QLineEdit>(dados, "EdQuemIncluiu");
    EdQuemIncluiu->setReadOnly(true);
    g->addWidget(EdQuemIncluiu, 14, 2);
    rotulo("LbCadastro", QStringLiteral("Cadastro"), 13, 3);
    EdCadastro = MakeNamed<QLineEdit>(dados, "EdCadastro");
    EdCadastro->setReadOnly(true);
    g->addWidget(EdCadastro, 14, 3, 1, 2);

    auto* planejado = MakeNamed<QGroupBox>(dados, "GbPlanejado");
    planejado->setTitle(QStringLiteral("Planejado"));
    auto* gp = new QGridLayout(planejado);
    gp->addWidget(MakeLabel(planejado, "LbIniPlanej", QStringLiteral("Início")), 0, 0);
    DtpIniPlanej = liga(MakeNamed<DBDataPicker>(planejado, "DtpIniPlanej"), "Dta_IniPlanej");
    HoraIniPlanej = horaBox(planejado, "HoraIniPlanej");
    gp->addWidget(DtpIniPlanej, 0, 1);
    gp->addWidget(HoraIniPlanej, 0, 2);
    gp->addWidget(MakeLabel(planejado, "LbFinPlanej", QStringLiteral("Fim")), 1, 0);
    DtpFinPlanej = liga(MakeNamed<DBDataPicker>(planejado, "DtpFinPlanej"), "Dta_FinPlanej");
    HoraFinPlanej = horaBox(planejado, "HoraFinPlanej");
    gp->addWidget(DtpFinPlanej, 1, 1);
    gp->addWidget(HoraFinPlanej, 1, 2);
    gp->addWidget(MakeLabel(planejado, "LbTempoEstimado", QStringLiteral("Tempo Estimado")), 2, 0);
    EdTempoEstimado = MakeNamed<QLineEdit>(planejado, "EdTempoEstimado");
    EdTempoEstimado->setReadOnly(true);
    gp->addWidget(EdTempoEstimado, 2, 1, 1, 2);
    g->addWidget(planejado, 15, 0, 1, 3);
    rotulo("LbID_OS", QStringLiteral("nº Ordem de Serviço"), 15, 3);
    DBEdID_OS = liga(MakeNamed<DBEdit>(dados, "DBEdID_OS"), "ID_OS");
    g->addWidget(DBEdID_OS, 16, 3);

    auto* despesas = MakeNamed<QGroupBox>(dados, "GbDespesas");
    despesas->setTitle(QStringLiteral("Visita - Despesas"));
    auto* gd = new QGridLayout(despesas);
    const struct {
        const char* campo;
        const char* rotulo;
    } valores[] = {{"Km_Rodados", "Km Rodado"},
                   {"Vlr_Combustivel", "Valor Combustível"},
                   {"Vlr_Estacionamento", "Valor Estacionamento"},
                   {"Vlr_Pedagio", "Valor Pedágio"},
                   {"Vlr_Transporte", "Valor Transporte"},
                   {"Vlr_Hospedagem", "Valor Hospedagem"},
                   {"Vlr_Refeicao", "Valor Refeição"},
                   {"Vlr_Despesas", "Valor Outras Despesas"}};
    int i = 0;
    for (const auto& v : valores) {
        gd->addWidget(new QLabel(QString::fromUtf8(v.rotulo), despesas), i, 0);
        auto* e = MakeNamed<DBEdit>(despesas, (QByteArray("DBEd") + v.campo).constData());
        e->setDataSource(dsAd);
        e->setDataField(QString::fromLatin1(v.campo));
        gd->addWidget(e, i++, 1);
    }
    g->addWidget(despesas, 0, 5, 17, 1);

    auto memo = [&](const char* nome, const char* campoNome, const QString& titulo) {
        auto* caixa = new QGroupBox(titulo, this);
        auto* m = MakeNamed<DBMemo>(caixa, nome);
        m->setDataSource(dsObs);
        m->setDataField(QString::fromLatin1(campoNome));
        (new QVBoxLayout(caixa))->addWidget(m);
        return std::pair{caixa, m};
    };
    auto [caixaComp, memoComp] = memo("DBMemoCompromisso", "Compromisso", QStringLiteral("Compromisso"));
    auto [caixaProv, memoProv] = memo("DBMemoProvidencia", "Providencia", QStringLiteral("  ●  Providências"));
    auto [caixaVisita, memoVisita] = memo("DBMemoVisita", "Visita", QStringLiteral("Relatório da Visita"));
    DBMemoCompromisso = memoComp;
    DBMemoProvidencia = memoProv;
    DBMemoVisita = memoVisita;
    auto* textos = new QHBoxLayout;
    textos->addWidget(caixaComp, 2);
    textos->addWidget(caixaProv, 1);
    textos->addWidget(caixaVisita, 1);

    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);

    // The data and the texts scroll; the buttons stay below them on a
    // 768-pixel screen.
    auto* corpo = MakeNamed<QWidget>(this, "PnlCompromisso");
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(dados);
    lc->addLayout(textos, 1);
    MakeScrolling(corpo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(corpo, 1);
    layout->addLayout(botoes);

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ConnectGuarded(CmbStatus, &QComboBox::activated, this, [this](int i) { CmbStatusChange(i); });
    ConnectGuarded(CmbPrioridade, &QComboBox::activated, this, [this](int i) { CmbPrioridadeChange(i); });
    ConnectGuarded(CmbConcluido, &QComboBox::activated, this, [this](int i) { CmbConcluidoChange(i); });
    ConnectGuarded(ChkLembrete, &QCheckBox::clicked, this, [this] { ChkLembreteClick(); });
    ConnectGuarded(ChkInterno, &QCheckBox::clicked, this, [this] { ChkInternoClick(); });
    ConnectGuarded(LbPesquisar, &QLabel::linkActivated, this, [this] { LbPesquisarClick(); });
    ConnectGuarded(LbCadastroTipo, &QLabel::linkActivated, this, [this] { LbCadastroTipoClick(); });
    ConnectGuarded(DBEdID_Pessoa, &QLineEdit::editingFinished, this, [this] { DBEdID_PessoaExit(); });

    // The lookup lists load their whole list when first dropped down.
    pListaEscolha(CmbTipoCompromisso, [this] {
        pCarregaLista(CdsTipos, QStringLiteral("SELECT ID_TipoCompromisso, Descricao AS Dsc_TipoCompromisso FROM "
                                               "Tipos_Compromisso WHERE Status = 0 ORDER BY Dsc_TipoCompromisso"));
    });
    pListaEscolha(CmbProprietario, [this] {
        pCarregaLista(CdsProprietarios,
                      QStringLiteral("SELECT PP.ID_Pessoa AS ID_Proprietario, PP.Nome AS Nome_Proprietario FROM "
                                     "Pessoas PP WHERE PP.Usuario IN (1,2) ORDER BY Nome_Proprietario"));
    });
    pListaEscolha(CmbContato, [this] {
        const Field* pessoa = campo(Cds(), "ID_Pessoa");
        if (pessoa->IsNull())
            return;
        pCarregaLista(CdsContatos, QStringLiteral("SELECT C.ID_Contato AS ID_Contato, P.Nome AS Nome_Contato FROM "
                                                  "Pess_Contatos C INNER JOIN Pessoas P ON C.ID_Contato = P.ID_Pessoa"
                                                  " WHERE C.ID_Pessoa = %1 ORDER BY Nome_Contato")
                                       .arg(pessoa->AsInteger()));
    });

    // Date boxes: a date shown fills an empty time with the time of day;
    // Delete empties the time too. Time boxes store on leaving.
    const struct {
        DBDataPicker* data;
        QTimeEdit* hora;
        const char* campoHora;
    } pares[] = {{DtpInicio, HoraInicio, "Hora_Inicio"},
                 {DtpConclusao, HoraConclusao, "Hora_Conclusao"},
                 {DtpLembrete, HoraLembrete, "Hora_Lembrete"},
                 {DtpIniPlanej, HoraIniPlanej, "Hora_IniPlanej"},
                 {DtpFinPlanej, HoraFinPlanej, "Hora_FinPlanej"}};
    for (const auto& p : pares) {
        DBDataPicker* data = p.data;
        QTimeEdit* hora = p.hora;
        const char* campoHora = p.campoHora;
        ConnectGuarded(data, &QDateEdit::dateChanged, this, [this, data, hora, campoHora] {
            if (!m_carregando)
                pDataAlterada(data, hora, campoHora);
        });
        ConnectGuarded(hora, &QTimeEdit::editingFinished, this, [this, hora, campoHora] {
            if (!m_carregando)
                pHoraAlterada(hora, campoHora);
        });
        data->installEventFilter(this);
        data->setProperty("vemoHoraCampo", QByteArray(campoHora));
        data->setProperty("vemoHoraBox", QVariant::fromValue(static_cast<QObject*>(hora)));
    }
    // Delete empties the type and the contact, never the owner.
    CmbProprietario->installEventFilter(this);
    // Enter in an edit is consumed: the edit's exit check runs and the focus
    // stays there (the date, time and list boxes keep their own keys).
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            e->installEventFilter(this);
    }
    resize(1000, 640);
}

TFrmCompromissos::~TFrmCompromissos() = default;

ClientDataSet* TFrmCompromissos::Cds() const
{
    return DsCompromissos->DataSet();
}

bool TFrmCompromissos::Gravado() const
{
    return Tag(this) == 1;
}

void TFrmCompromissos::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsCompromissos"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_Compromisso", FieldType::Integer, 0, "ID"},
                                {"ID_Empresa", FieldType::Integer, 0, "Empresa"},
                                {"ID_Proprietario", FieldType::Integer, 0, "Proprietário", false, false, true},
                                {"ID_TipoCompromisso", FieldType::SmallInt, 0, "Tipo Compromisso"},
                                {"Assunto", FieldType::String, 50, "Assunto", true, true, true},
                                {"Interno", FieldType::SmallInt, 0, "Compromisso Interno"},
                                {"ID_Pessoa", FieldType::Integer, 0, "Pessoa"},
                                {"ID_Contato", FieldType::Integer, 0, "Contato"},
                                {"ID_OS", FieldType::Integer, 0, "nº Ordem de Serviço"},
                                {"ID_SAC", FieldType::Integer, 0, "SAC"},
                                {"Dta_IniPlanej", FieldType::Date, 0, "Início Planejado"},
                                {"Hora_IniPlanej", FieldType::Time, 0, "Hora Início Planejado"},
                                {"Dta_FinPlanej", FieldType::Date, 0, "Fim Planejado"},
                                {"Hora_FinPlanej", FieldType::Time, 0, "Hora Fim Planejado"},
                                {"Dta_Prazo", FieldType::Date, 0, "Prazo"},
                                {"Hora_Prazo", FieldType::Time, 0, "Hora Prazo"},
                                {"Dta_Inicio", FieldType::Date, 0, "Data de Início", false, false, true},
                                {"Hora_Inicio", FieldType::Time, 0, "Hora Início", false, false, true},
                                {"Dta_Conclusao", FieldType::Date, 0, "Data Conclusão"},
                                {"Hora_Conclusao", FieldType::Time, 0, "Hora Conclusão"},
                                {"Dia_Inteiro", FieldType::SmallInt, 0, "Dia Inteiro"},
                                {"Lembrete", FieldType::SmallInt, 0, "Lembrete"},
                                {"Dta_Lembrete", FieldType::Date, 0, "Data Lembrete"},
                                {"Hora_Lembrete", FieldType::Time, 0, "Hora Lembrete"},
                                {"Prioridade", FieldType::SmallInt, 0, "Prioridade"},
                                {"Particular", FieldType::SmallInt, 0, "Particular"},
                                {"Concluido", FieldType::Float, 0, "% Conclusão"},
                                {"Status", FieldType::SmallInt, 0, "Status"},
                                {"Dta_Cad", FieldType::Date, 0, "Data Cadastro"},
                                {"Hora_Cad", FieldType::Time, 0, "Hora Cadastro"},
                                {"ID_Usu_Cad", FieldType::Integer, 0, "Quem Incluiu"},
                            });
    });
}

QDate TFrmCompromissos::fDataServidor()
{
    if (!m_dataServidor.isValid())
        m_dataServidor = fDtaDBServer().date();
    return m_dataServidor;
}

void TFrmCompromissos::pCarregaLista(ClientDataSet* Lista, const QString& sSQL)
{
    pRetornaDataSetServer(Lista, sSQL);
}

// A one-row list holding the row's current value, from the detail row.
void TFrmCompromissos::pListasDoDetalhe()
{
    auto umaLinha = [this](ClientDataSet* Lista, const char* chave, FieldType tipo, const char* nome) {
        DataPacket p;
        p.fields = {FieldDef{chave, tipo}, FieldDef{nome, FieldType::String, 100}};
        const Field* id = CdsDetalhe->FindField(QString::fromLatin1(chave));
        if (id && !id->IsNull() && id->AsInteger() != 0)
            p.rows = {{id->Value(), CdsDetalhe->FieldByName(QString::fromLatin1(nome))->AsString()}};
        Lista->SetData(p);
    };
    umaLinha(CdsTipos, "ID_TipoCompromisso", FieldType::SmallInt, "Dsc_TipoCompromisso");
    umaLinha(CdsContatos, "ID_Contato", FieldType::Integer, "Nome_Contato");
    umaLinha(CdsProprietarios, "ID_Proprietario", FieldType::Integer, "Nome_Proprietario");
}

// The detail row of a new appointment, built here: nothing of it is read
// from a table, and the names written by the opener are values, never SQL.
void TFrmCompromissos::pDetalheNovo()
{
    ClientDataSet* ds = Cds();
    DataPacket p;
    p.fields = {FieldDef{"ID_Pessoa", FieldType::Integer},
                FieldDef{"Nome_Pessoa", FieldType::String, 100},
                FieldDef{"ID_Contato", FieldType::Integer},
                FieldDef{"Nome_Contato", FieldType::String, 100},
                FieldDef{"ID_TipoCompromisso", FieldType::SmallInt},
                FieldDef{"Dsc_TipoCompromisso", FieldType::String, 30},
                FieldDef{"Usuario", FieldType::String, 20},
                FieldDef{"ID_Proprietario", FieldType::Integer},
                FieldDef{"Nome_Proprietario", FieldType::String, 100}};
    const Field* contato = campo(ds, "ID_Contato");
    p.rows = {{0, QString(), contato->IsNull() ? 0 : contato->AsInteger(), Hint(LbContato), 1,
               QStringLiteral("Compromisso"), QString(), campo(ds, "ID_Proprietario")->AsInteger(),
               textoUsuario("Nome")}};
    CdsDetalhe->SetData(p);
}

void TFrmCompromissos::pAbreDetalhes(int iID)
{
    for (ClientDataSet* d : {CdsComp_Ad, CdsComp_Obs}) {
        d->Close();
        if (d->params().isEmpty())
            d->FetchParams();
        d->params()[0].value = iID < 1 ? -1 : iID;
        d->Open();
    }
}

void TFrmCompromissos::FormShow()
{
    CursorEspera espera;
    m_carregando = true;
    const auto fim = qScopeGuard([this] { m_carregando = false; });
    ClientDataSet* ds = Cds();
    if (!ds->Active()) {
        // Opened by the dispatcher with no appointment: a new one.
        m_abriuConjunto = true;
        pCamposCompromissos(ds);
        pAbreVazio(ds);
        ds->Append();
    }
    const bool novo = ds->IsEditing();
    if (!novo) {
        SetTag(this, 1);
        EdCadastro->setText(campo(ds, "Dta_Cad")->AsString() + u' ' + campo(ds, "Hora_Cad")->AsString());
        pRetornaDataSetServer(
            CdsDetalhe,
            QStringLiteral(
                "SELECT Comp.ID_Pessoa, P.Nome AS Nome_Pessoa, Comp.ID_Contato, CC.Nome AS Nome_Contato,"
                " Comp.ID_TipoCompromisso, TC.Descricao AS Dsc_TipoCompromisso, U.Usuario, Comp.ID_Proprietario,"
                " PP.Nome AS Nome_Proprietario FROM Compromissos Comp"
                " INNER JOIN Tipos_Compromisso TC ON TC.ID_TipoCompromisso = Comp.ID_TipoCompromisso"
                " INNER JOIN Pessoas PP ON PP.ID_Pessoa = Comp.ID_Proprietario"
                " INNER JOIN Usu_Cfg U ON U.ID_Usuario = Comp.ID_Usu_Cad"
                " LEFT OUTER JOIN Pessoas P ON P.ID_Pessoa = Comp.ID_Pessoa"
                " LEFT OUTER JOIN Pessoas CC ON CC.ID_Pessoa = Comp.ID_Contato WHERE Comp.ID_Compromisso = %1")
                .arg(campo(ds, "ID_Compromisso")->AsInteger()));
        EdNome_Pessoa->setText(CdsDetalhe->IsEmpty() ? QString() : CdsDetalhe->FieldByName("Nome_Pessoa")->AsString());
        EdQuemIncluiu->setText(CdsDetalhe->IsEmpty() ? QString() : CdsDetalhe->FieldByName("Usuario")->AsString());
    } else {
        SetTag(this, 0);
        const int usuario = textoUsuario("ID_Usuario").toInt();
        campo(ds, "ID_Empresa")->SetValue(DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->Value());
        campo(ds, "ID_TipoCompromisso")->SetAsInteger(1);
        for (const char* um : {"Interno", "Dia_Inteiro", "Particular", "Lembrete", "Prioridade"})
            campo(ds, um)->SetAsInteger(1);
        campo(ds, "Concluido")->SetAsFloat(0);
        campo(ds, "Status")->SetAsInteger(0);
        campo(ds, "ID_Proprietario")->SetAsInteger(usuario);
        campo(ds, "ID_Usu_Cad")->SetAsInteger(usuario);
        SetCaption(windowTitle() + fSufixoNovoRegistro());
        pDetalheNovo();
        EdNome_Pessoa->setText(Hint(LbPessoa));
        EdQuemIncluiu->setText(textoUsuario("Usuario"));
    }
    pListasDoDetalhe();

    m_idPessoa = campo(ds, "ID_Pessoa")->AsString();
    m_idTipo = campo(ds, "ID_TipoCompromisso")->AsInteger();
    m_statusMostrado = campo(ds, "Status")->AsInteger();
    m_internoMostrado = campo(ds, "Interno")->AsString() == QLatin1String("0");
    m_lembreteMostrado = campo(ds, "Lembrete")->AsString() == QLatin1String("0");

    CmbPrioridade->setCurrentIndex(qBound(0, campo(ds, "Prioridade")->AsInteger(), 2));
    m_status = fListaStatus(!novo, m_statusMostrado);
    CmbStatus->clear();
    CmbStatus->addItems(m_status.itens);
    CmbStatus->setCurrentIndex(m_status.indice(m_statusMostrado));

    pMostraHoras();
    pAbreDetalhes(campo(ds, "ID_Compromisso")->AsInteger());

    const double concluido = campo(ds, "Concluido")->AsFloat();
    GaugeConcluido->setValue(int(concluido));
    m_percentual = fListaPercentual(concluido);
    CmbConcluido->clear();
    CmbConcluido->addItems(m_percentual.itens);
    CmbConcluido->setCurrentIndex(0);

    pHabilita();
    if (m_statusMostrado == kStatusConcluido)
        pSomenteLeitura();
    pTempoEstimado();
    pObrigatorios();
}

// Each time box shows its field's time, or midnight.
void TFrmCompromissos::pMostraHoras()
{
    ClientDataSet* ds = Cds();
    const QList<std::pair<QTimeEdit*, const char*>> horas = {{HoraInicio, "Hora_Inicio"},
                                                             {HoraConclusao, "Hora_Conclusao"},
                                                             {HoraLembrete, "Hora_Lembrete"},
                                                             {HoraIniPlanej, "Hora_IniPlanej"},
                                                             {HoraFinPlanej, "Hora_FinPlanej"}};
    const bool antes = m_carregando;
    m_carregando = true;
    for (const auto& [box, nome] : horas) {
        const Field* f = campo(ds, nome);
        box->setTime(f->IsNull() ? QTime(0, 0) : f->AsTime());
    }
    m_carregando = antes;
}

void TFrmCompromissos::pSomenteLeitura()
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             CmbTipoCompromisso, LbCadastroTipo, DBEdAssunto, DtpInicio, HoraInicio, DtpConclusao, HoraConclusao,
             CmbPrioridade, CmbStatus, CmbConcluido, ChkParticular, ChkInterno, DBEdID_Pessoa, LbPesquisar, CmbContato,
             ChkLembrete, DtpLembrete, HoraLembrete, CmbProprietario, DtpIniPlanej, HoraIniPlanej, DtpFinPlanej,
             HoraFinPlanej, DBEdID_OS, DBMemoCompromisso, DBMemoProvidencia, DBMemoVisita})
        w->setEnabled(false);
    for (DBEdit* e : findChildren<DBEdit*>())
        e->setEnabled(false);
}

void TFrmCompromissos::pHabilita()
{
    ClientDataSet* ds = Cds();
    if (!ds->Active())
        return;
    if (campo(ds, "Status")->AsInteger() == kStatusConcluido && m_statusMostrado == kStatusConcluido)
        return;
    auto tem = [ds](const char* nome) { return !campo(ds, nome)->IsNull(); };
    HoraInicio->setEnabled(tem("Hora_Inicio"));
    HoraConclusao->setEnabled(tem("Hora_Conclusao"));
    HoraIniPlanej->setEnabled(tem("Hora_IniPlanej"));
    HoraFinPlanej->setEnabled(tem("Hora_FinPlanej"));
    ChkLembrete->setEnabled(tem("Dta_Inicio"));
    const bool lembrete = ChkLembrete->isEnabled() && campo(ds, "Lembrete")->AsString() == QLatin1String("0");
    DtpLembrete->setEnabled(lembrete);
    HoraLembrete->setEnabled(lembrete && tem("Hora_Lembrete"));
    CmbConcluido->setEnabled(campo(ds, "Status")->AsInteger() > 0);
    ChkInternoClick();
}

void TFrmCompromissos::pTempoEstimado()
{
    ClientDataSet* ds = Cds();
    auto data = [ds](const char* n) { return campo(ds, n)->IsNull() ? QDate() : campo(ds, n)->AsDate(); };
    auto hora = [ds](const char* n) { return campo(ds, n)->IsNull() ? QTime() : campo(ds, n)->AsTime(); };
    const QDate ini = data("Dta_IniPlanej");
    const QTime hIni = hora("Hora_IniPlanej");
    const QDate fim = data("Dta_FinPlanej");
    const QTime hFim = hora("Hora_FinPlanej");
    QDateTime agora;
    if (!(ini.isNull() && hIni.isNull()) && fim.isNull() && hFim.isNull())
        agora = QDateTime(fDataServidor(), fAgoraLocal().time());
    EdTempoEstimado->setText(fTempoEstimado(ini, hIni, fim, hFim, agora));
}

void TFrmCompromissos::pObrigatorios()
{
    ClientDataSet* ds = Cds();
    const bool concluido = campo(ds, "Status")->AsInteger() == kStatusConcluido;
    const bool lembrete = campo(ds, "Lembrete")->AsString() == QLatin1String("0");
    campo(ds, "Dta_Conclusao")->SetRequired(concluido);
    campo(ds, "Hora_Conclusao")->SetRequired(concluido);
    campo(ds, "Dta_Lembrete")->SetRequired(lembrete);
    campo(ds, "Hora_Lembrete")->SetRequired(lembrete);
    LbObrigConclusao->setVisible(concluido);
    LbObrigLembrete->setVisible(lembrete);
}

bool TFrmCompromissos::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (watched == CmbProprietario && tecla == Qt::Key_Delete)
            return true;
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            pEnterSaiEVolta(edit);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (auto* data = qobject_cast<DBDataPicker*>(watched)) {
            auto* hora = qobject_cast<QTimeEdit*>(data->property("vemoHoraBox").value<QObject*>());
            const QByteArray campoHora = data->property("vemoHoraCampo").toByteArray();
            // The time goes with the date, which the picker empties itself.
            if (data->isEnabled())
                Guard([&] { pDataApagada(hora, campoHora.constData()); });
            return false;
        }
    }
    return FormBase::eventFilter(watched, event);
}

void TFrmCompromissos::pDataAlterada(DBDataPicker* Data, QTimeEdit* Hora, const char* sCampoHora)
{
    ClientDataSet* ds = Cds();
    if (!ds->IsEditing() || Data->Vazio())
        return;
    Field* hora = campo(ds, sCampoHora);
    if (hora->IsNull()) {
        const QTime agora = fAgoraLocal().time();
        hora->SetValue(QTime(agora.hour(), agora.minute(), agora.second()));
        m_carregando = true;
        Hora->setTime(hora->AsTime());
        m_carregando = false;
    }
    pHabilita();
    pTempoEstimado();
}

void TFrmCompromissos::pDataApagada(QTimeEdit* Hora, const char* sCampoHora)
{
    ClientDataSet* ds = Cds();
    pEmEdicao(ds);
    campo(ds, sCampoHora)->Clear();
    m_carregando = true;
    Hora->setTime(QTime(0, 0));
    m_carregando = false;
    // Once the picker has emptied its date.
    QTimer::singleShot(0, this, [this] {
        Guard([this] {
            pHabilita();
            pTempoEstimado();
        });
    });
}

void TFrmCompromissos::pHoraAlterada(QTimeEdit* Hora, const char* sCampoHora)
{
    ClientDataSet* ds = Cds();
    Field* f = campo(ds, sCampoHora);
    const QTime t = Hora->time();
    const QString texto = timeToStr(QTime(t.hour(), t.minute()));
    if (f->IsNull() || timeToStr(f->AsTime()) != texto) {
        pEmEdicao(ds);
        f->SetValue(QTime(t.hour(), t.minute()));
        if (qstrcmp(sCampoHora, "Hora_IniPlanej") == 0) {
            campo(ds, "Hora_Inicio")->SetValue(QTime(t.hour(), t.minute()));
            m_carregando = true;
            HoraInicio->setTime(QTime(t.hour(), t.minute()));
            m_carregando = false;
        }
    }
    pTempoEstimado();
}

void TFrmCompromissos::ChkLembreteClick()
{
    ClientDataSet* ds = Cds();
    pEmEdicao(ds);
    if (campo(ds, "Dta_Lembrete")->IsNull() && !campo(ds, "Dta_Inicio")->IsNull()) {
        // The settings keep the lead time in minutes.
        const int minutos = DM1->CdsCfgConn->Active()
                                ? DM1->CdsCfgConn->FieldByName(QStringLiteral("Comp_MinAnt"))->AsInteger()
                                : 0;
        const Field* hIni = campo(ds, "Hora_Inicio");
        const QTime inicio = hIni->IsNull() ? QTime(0, 0) : hIni->AsTime();
        const PropostaLembrete p = fPropostaLembrete(campo(ds, "Dta_Inicio")->AsDate(), inicio, minutos);
        campo(ds, "Dta_Lembrete")->SetValue(p.data);
        campo(ds, "Hora_Lembrete")->SetValue(p.hora);
        pMostraHoras();
    }
    pHabilita();
    pObrigatorios();
}

void TFrmCompromissos::ChkInternoClick()
{
    const bool interno = Cds()->Active() && campo(Cds(), "Interno")->AsString() == QLatin1String("0");
    pHabDBEdit(DBEdID_Pessoa, !interno);
    LbPesquisar->setEnabled(!interno);
    CmbContato->setEnabled(!interno);
}

void TFrmCompromissos::CmbPrioridadeChange(int iIndice)
{
    ClientDataSet* ds = Cds();
    pEmEdicao(ds);
    campo(ds, "Prioridade")->SetAsInteger(iIndice);
}

void TFrmCompromissos::CmbStatusChange(int iIndice)
{
    ClientDataSet* ds = Cds();
    pEmEdicao(ds);
    const int status = m_status.status(iIndice);
    campo(ds, "Status")->SetAsInteger(status);
    CmbConcluido->setEnabled(status > 0);
    if (status == kStatusConcluido && campo(ds, "Dta_Conclusao")->IsNull()) {
        campo(ds, "Dta_Conclusao")->SetValue(fDataServidor());
        const QTime agora = fAgoraLocal().time();
        campo(ds, "Hora_Conclusao")->SetValue(QTime(agora.hour(), agora.minute(), agora.second()));
        pMostraHoras();
        HoraConclusao->setEnabled(true);
        GaugeConcluido->setValue(100);
    }
    pObrigatorios();
}

void TFrmCompromissos::CmbConcluidoChange(int iIndice)
{
    ClientDataSet* ds = Cds();
    pEmEdicao(ds);
    const double valor = m_percentual.valor(iIndice);
    campo(ds, "Concluido")->SetAsFloat(valor);
    GaugeConcluido->setValue(int(valor));
}

void TFrmCompromissos::pApagaContato()
{
    ClientDataSet* ds = Cds();
    pEmEdicao(ds);
    campo(ds, "ID_Contato")->Clear();
    DataPacket p;
    p.fields = {FieldDef{"ID_Contato", FieldType::Integer}, FieldDef{"Nome_Contato", FieldType::String, 100}};
    CdsContatos->SetData(p);
}

void TFrmCompromissos::DBEdID_PessoaExit()
{
    ClientDataSet* ds = Cds();
    if (!DBEdID_Pessoa->commit())
        return;
    const Field* pessoa = campo(ds, "ID_Pessoa");
    if (pessoa->AsString() == m_idPessoa)
        return;
    EdNome_Pessoa->clear();
    if (!pessoa->IsNull())
        fPesquisaCodigoDBEdit(QStringLiteral("SELECT Nome AS Nome_Pessoa FROM Pessoas WHERE ID_Pessoa = ")
                                  + QString::number(pessoa->AsInteger()),
                              QStringLiteral("Nome_Pessoa"), DBEdID_Pessoa, EdNome_Pessoa);
    m_idPessoa = pessoa->AsString();
    pApagaContato();
}

void TFrmCompromissos::LbPesquisarClick()
{
    auto pessoas = std::make_unique<ClientDataSet>();
    pessoas->setObjectName(QStringLiteral("CdsPessoas"));
    pessoas->SetProviderName(QStringLiteral("DspPessoas"));
    pessoas->SetRemoteServer(DM1->DMUsuarios);
    pAdicionaCampos(*pessoas, {{"Nome", FieldType::String, 100, "Nome", true, true},
                               {"ID_Pessoa", FieldType::Integer, 0, "ID", true, true},
                               {"Fantasia", FieldType::String, 30, "Fantasia", true, true},
                               {"Nro_Docto", FieldType::String, 15, "Documento", true, true},
                               {"Cod_Cliente", FieldType::Integer, 0, "Código"},
                               {"Fone1", FieldType::String, 11, "Telefone", true},
                               {"Email", FieldType::String, 50, "E-mail", true},
                               {"Status", FieldType::SmallInt, 0, "Status"}});
    if (fPesquisar(162, pessoas.get(), {}, QStringLiteral("Nome"), QStringLiteral("Pessoas"), 0, 1, 1)
        != mrOk)
        return;
    ClientDataSet* ds = Cds();
    pEmEdicao(ds);
    const QString id = pessoas->FieldByName(QStringLiteral("ID_Pessoa"))->AsString();
    campo(ds, "ID_Pessoa")->SetAsString(id);
    EdNome_Pessoa->setText(pessoas->FieldByName(QStringLiteral("Nome"))->AsString());
    if (id != m_idPessoa) {
        m_idPessoa = id;
        pApagaContato();
    }
}

void TFrmCompromissos::LbCadastroTipoClick()
{
    ClientDataSet* tipos = DM1->CdsTipos_Compromisso;
    const auto fecha = qScopeGuard([tipos] { tipos->Close(); });
    pCamposModulo(tipos);
    if (fPesquisar(138, tipos, {}, QStringLiteral("Descrição"), QStringLiteral("Tipos de Compromisso"), 1, 1,
                   1)
        != mrOk)
        return;
    ClientDataSet* ds = Cds();
    pEmEdicao(ds);
    const int tipo = tipos->FieldByName(QStringLiteral("ID_TipoCompromisso"))->AsInteger();
    campo(ds, "ID_TipoCompromisso")->SetAsInteger(tipo);
    if (tipo != m_idTipo) {
        m_idTipo = tipo;
        pCarregaLista(CdsTipos, QStringLiteral("SELECT ID_TipoCompromisso, Descricao AS Dsc_TipoCompromisso FROM "
                                               "Tipos_Compromisso WHERE Status = 0 ORDER BY Dsc_TipoCompromisso"));
    }
}

// The save of the appointment with its expense and text rows, in one
// server transaction.
void TFrmCompromissos::pSalva()
{
    ClientDataSet* ds = Cds();
    pValidaCamposObrigatorios(ds);
    const int status = campo(ds, "Status")->AsInteger();
    if (m_statusMostrado != kStatusConcluido && status == kStatusConcluido) {
        if (campo(ds, "Dta_Conclusao")->IsNull()) {
            DtpConclusao->setFocus();
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da data de conclusão."));
        }
        if (!Confirma(QStringLiteral("Informamos que essa operação irá concluir o compromisso. Após essa "
                                     "operação, não será possível realizar mais nenhuma alteração. Deseja "
                                     "realmente concluir a tarefa?")))
            Abort();
        pEmEdicao(ds);
        campo(ds, "Concluido")->SetAsFloat(100);
    }
    const bool interno = campo(ds, "Interno")->AsString() == QLatin1String("0");
    if (!m_internoMostrado && interno) {
        pEmEdicao(ds);
        campo(ds, "ID_Pessoa")->Clear();
        campo(ds, "ID_Contato")->Clear();
    }
    const bool lembrete = campo(ds, "Lembrete")->AsString() == QLatin1String("0");
    if (m_lembreteMostrado && !lembrete) {
        pEmEdicao(ds);
        campo(ds, "Dta_Lembrete")->Clear();
        campo(ds, "Hora_Lembrete")->Clear();
    }
    if (ds->IsEditing())
        ds->Post();

    const int id = campo(ds, "ID_Compromisso")->AsInteger();
    for (ClientDataSet* d : {CdsComp_Ad, CdsComp_Obs}) {
        if (!d->Active())
            continue;
        // A new appointment always gets its expense and text rows.
        if (!Gravado() && d->IsEmpty())
            d->Append();
        if (d->IsEditing() || !Gravado()) {
            if (!d->IsEditing())
                d->Edit();
            d->FieldByName(QStringLiteral("ID_Compromisso"))->SetAsInteger(id);
            d->Post();
        }
    }
    pAplicaJuntos({ds, CdsComp_Ad, CdsComp_Obs});

    if (status == kStatusConcluido)
        m_statusMostrado = kStatusConcluido;
    m_internoMostrado = interno;
    m_lembreteMostrado = lembrete;
}

void TFrmCompromissos::BtnOkClick()
{
    ClientDataSet* ds = Cds();
    for (DBEdit* e : findChildren<DBEdit*>())
        if (!e->commit())
            return;
    if (!Gravado()) {
        pValidaCamposObrigatorios(ds);
        // The key is taken once; a failed save keeps it for the next try.
        if (campo(ds, "ID_Compromisso")->IsNull())
            campo(ds, "ID_Compromisso")->SetAsInteger(fRetornaIDServer(QStringLiteral("0"),
                                                                       QStringLiteral("ID_Compromisso")));
        pSalva();
        SetTag(this, 1);
    } else {
        pSalva();
    }
    done(mrOk);
}

bool TFrmCompromissos::FormCloseQuery()
{
    if (result() == mrOk)
        return true;
    const struct {
        ClientDataSet* ds;
        bool aborta;
    } ordem[] = {{Cds(), true}, {CdsComp_Obs, true}, {CdsComp_Ad, false}};
    for (const auto& o : ordem) {
        if (pendente(o.ds))
            return fVerificaAlteracoes(o.ds, o.aborta);
    }
    return true;
}

void TFrmCompromissos::FormClose()
{
    ClientDataSet* ds = Cds();
    if (ds->Active()) {
        if (ds->IsEditing())
            ds->Cancel();
        if (ds->ChangeCount() > 0)
            ds->CancelUpdates();
    }
    for (ClientDataSet* d : {CdsComp_Obs, CdsComp_Ad}) {
        if (!d->Active())
            continue;
        if (d->IsEditing())
            d->Cancel();
        if (d->ChangeCount() > 0)
            d->CancelUpdates();
        d->Close();
    }
    CdsDetalhe->Close();
    if (m_abriuConjunto)
        ds->Close();
}

namespace {

// Opens TDM1::CdsCompromissos on one appointment (or, for an id below 1, on
// none) and closes it when the returned guard goes.
auto abreCompromissos(int iID)
{
    ClientDataSet* ds = DM1->CdsCompromissos;
    auto fecha = qScopeGuard([ds] {
        if (ds->IsEditing())
            ds->Cancel();
        ds->Close();
    });
    ds->Close();
    pCamposCompromissos(ds);
    if (ds->params().isEmpty())
        ds->FetchParams();
    ds->params()[0].value = iID < 1 ? -1 : iID;
    ds->Open();
    return fecha;
}

} // namespace

int fAbreCompromisso(int iID, int& iIDGravado, const QString& sPessoa, const QString& sContato, int iID_Pessoa,
                     int iTagID)
{
    ClientDataSet* ds = DM1->CdsCompromissos;
    const auto fecha = abreCompromissos(iID);
    if (iID < 1) {
        ds->Append();
        if (iID_Pessoa > 0)
            ds->FieldByName(QStringLiteral("ID_Pessoa"))->SetAsInteger(iID_Pessoa);
    } else if (ds->IsEmpty()) {
        return 0;
    }
    TFrmCompromissos form;
    SetTag(form.LbID, iTagID);
    SetHint(form.LbPessoa, sPessoa);
    SetHint(form.LbContato, sContato);
    const int resultado = ShowModal(&form);
    if (resultado == mrOk)
        iIDGravado = ds->FieldByName(QStringLiteral("ID_Compromisso"))->AsInteger();
    return resultado;
}

bool fExcluiCompromisso(int iID)
{
    ClientDataSet* ds = DM1->CdsCompromissos;
    const auto fecha = abreCompromissos(iID);
    if (iID < 1 || ds->IsEmpty())
        return false;
    if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
        return false;
    ds->Delete();
    return ds->ApplyUpdates(0) == 0;
}

} // namespace vemo

#include "moc_UCompromissos.cpp"
