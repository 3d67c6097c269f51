#include "UCadFunc_Desligamento.h"

#include "UDesligamentoRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QColor>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace employees;

namespace {

// The colour of the chosen candidates.
const QColor kCorEscolhido(0xF2, 0x92, 0x00);

QLabel* link(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = MakeNamed<QLabel>(pai, nome);
    l->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

void pTextoLink(QLabel* l, const QString& texto)
{
    l->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped()));
}

// The columns the two lists share, titled as the grids show them.
void pTitulos(ClientDataSet* ds)
{
    const std::pair<const char*, const char*> titulos[] = {
        {"Nome_Funcionario", "Nome"}, {"CPF", "CPF"}, {"Dsc_Amb", "Ambiente de Trabalho"},
        {"Dsc_Cargo", "Cargo"},       {"Matricula", "Matrícula"}, {"Dta_Admissao", "Admissão"},
        {"Nome_Estab", "Estabelecimento"}};
    for (const auto& [campo, titulo] : titulos) {
        if (Field* f = ds->FindField(QString::fromLatin1(campo)))
            f->SetDisplayLabel(QString::fromUtf8(titulo));
    }
    if (Field* f = ds->FindField(QStringLiteral("CPF")))
        f->SetEditMask(QStringLiteral("999.999.999-99;0; "));
    // Names in columns that leave the last one ("Desligar", "Data
    // Desligamento") on the screen.
    for (const auto& [campo, largura] : {std::pair{"Nome_Funcionario", 34}, {"Dsc_Amb", 24}, {"Dsc_Cargo", 24}}) {
        if (Field* f = ds->FindField(QString::fromLatin1(campo)))
            f->SetDisplayWidth(largura);
    }
}

} // namespace

TFrmCadFunc_Desligamento::TFrmCadFunc_Desligamento(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadFunc_Desligamento"));
    SetCaption(QStringLiteral("Desligamento de Funcionários em Lote"));

    CdsLista = new ClientDataSet(this);
    CdsLista->setObjectName(QStringLiteral("CdsLista"));
    CdsSelecao = new ClientDataSet(this);
    CdsSelecao->setObjectName(QStringLiteral("CdsSelecao"));
    DsLista = new DataSource(CdsLista, this);
    DsSelecao = new DataSource(CdsSelecao, this);

    auto* pesquisa = MakeLabel(this, "LbPesquisa", QStringLiteral("Digite o que você gostaria de pesquisar"));
    EdPesquisa = MakeNamed<QLineEdit>(this, "EdPesquisa");
    LbSelecionarTodos = link(this, "LbSelecionarTodos", QStringLiteral("» Selecionar Todos"));
    LbSelecionarTodos->setToolTip(QStringLiteral("Seleciona todos os funcionários para desligamento"));
    LbDesmarcarTodos = link(this, "LbDesmarcarTodos", QStringLiteral("« Desmarcar Todos"));
    LbDesmarcarTodos->setToolTip(QStringLiteral("Desmarca todos os funcionários"));
    LbFase = link(this, "LbFase", QStringLiteral("Ir para Próxima Fase »"));
    LbTotal = MakeLabel(this, "LbTotal", fTotalFuncionarios(0));
    LbDataDesligamento = MakeLabel(this, "LbDataDesligamento", QStringLiteral("Data Desligamento"));
    LbDataObrig = MakeLabel(this, "LbDataObrig", QStringLiteral("*"));
    LbDataObrig->setStyleSheet(QStringLiteral("color: red;"));
    DtpDesligamento = MakeNamed<QDateEdit>(this, "DtpDesligamento");
    DtpDesligamento->setCalendarPopup(true);
    DtpDesligamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    BtnDesligar = MakeButton(this, "BtnDesligar", QStringLiteral("Desligar Funcionários"));

    PgcFuncionarios = MakeNamed<QTabWidget>(this, "PgcFuncionarios");
    TabLista = new QWidget;
    TabLista->setObjectName(QStringLiteral("TabLista"));
    TabSelecionados = new QWidget;
    TabSelecionados->setObjectName(QStringLiteral("TabSelecionados"));
    PgcFuncionarios->addTab(TabLista, QStringLiteral("Lista de Funcionários"));
    PgcFuncionarios->addTab(TabSelecionados, QStringLiteral("Funcionários Selecionados"));
    DBGridLista = MakeNamed<DBGrid>(TabLista, "DBGridLista");
    DBGridLista->setDataSource(DsLista);
    DBGridLista->SetReadOnly(true);
    DBGridLista->horizontalHeader()->setStretchLastSection(true);
    DBGridSelecao = MakeNamed<DBGrid>(TabSelecionados, "DBGridSelecao");
    DBGridSelecao->setDataSource(DsSelecao);
    DBGridSelecao->horizontalHeader()->setStretchLastSection(true);
    (new QVBoxLayout(TabLista))->addWidget(DBGridLista);
    (new QVBoxLayout(TabSelecionados))->addWidget(DBGridSelecao);

    auto* topo = new QHBoxLayout;
    auto* busca = new QVBoxLayout;
    busca->addWidget(pesquisa);
    busca->addWidget(EdPesquisa);
    topo->addLayout(busca, 1);
    topo->addSpacing(16);
    topo->addWidget(LbSelecionarTodos);
    topo->addWidget(LbDesmarcarTodos);
    topo->addSpacing(16);
    topo->addWidget(LbDataDesligamento);
    topo->addWidget(LbDataObrig);
    topo->addWidget(DtpDesligamento);
    topo->addWidget(BtnDesligar);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(LbTotal);
    rodape->addStretch(1);
    rodape->addWidget(LbFase);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(PgcFuncionarios, 1);
    raiz->addLayout(rodape);
    resize(1200, 640);

    DBGridLista->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        if (papel != Qt::BackgroundRole || !CdsLista->Active())
            return {};
        const Field* f = CdsLista->FindField(QStringLiteral("Desligar"));
        return f && CdsLista->valueAt(linha, f->Index()).toInt() == 0 ? QVariant(kCorEscolhido) : QVariant();
    });
    // A row's own date: typed through the mask, none after the server's date.
    CdsSelecao->BeforePost = [this](ClientDataSet& ds) {
        const Field* f = ds.FindField(QStringLiteral("Dta_Desligamento"));
        if (f && !f->IsNull() && !fDataDesligamentoPermitida(f->AsDateTime().date(), m_servidor))
            MsgBoxAbort(fMsgDataDesligamento());
    };

    connect(LbSelecionarTodos, &QLabel::linkActivated, this, [this] { Guard([this] { pMarcaTodos(true); }); });
    connect(LbDesmarcarTodos, &QLabel::linkActivated, this, [this] { Guard([this] { pMarcaTodos(false); }); });
    connect(LbFase, &QLabel::linkActivated, this, [this] { Guard([this] { LbFaseClick(); }); });
    ConnectGuarded(BtnDesligar, &QPushButton::clicked, this, [this] { BtnDesligarClick(); });
    ConnectGuarded(EdPesquisa, &QLineEdit::textEdited, this, [this] { EdPesquisaChange(); });
    ConnectGuarded(DBGridLista, &DBGrid::dblClicked, this, [this] { pAlterna(); });
    ConnectGuarded(DBGridLista, &DBGrid::checkClicked, this, [this](const QString&) { pAlterna(); });
}

void TFrmCadFunc_Desligamento::FormShow()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    CursorEspera espera;
    m_servidor = fDtaDBServer().date();
    DtpDesligamento->setDate(m_servidor);
    const int cliente = fInteiroCampo(DM1->CdsClientes, "ID_Pessoa");
    DataPacket candidatos = TDMFuncionariosClient(DM1->SQLConn).fCandidatos_Desligamento(cliente).decode();
    const QStringList emEstabilidade = fRetiraEmEstabilidade(candidatos);
    FieldDef desligar{QStringLiteral("Desligar"), FieldType::Integer};
    desligar.required = true;
    candidatos.fields << desligar;
    for (Row& r : candidatos.rows)
        r << 1;
    CdsLista->SetData(candidatos);
    pTitulos(CdsLista);
    CdsLista->FieldByName(QStringLiteral("Desligar"))->SetDisplayLabel(QStringLiteral("Desligar"));
    DBGridLista->SetColumns({QStringLiteral("Nome_Funcionario"), QStringLiteral("CPF"), QStringLiteral("Dsc_Amb"),
                             QStringLiteral("Dsc_Cargo"), QStringLiteral("Desligar")});
    DBGridLista->SetColumnCheck(QStringLiteral("Desligar"), 0);
    m_total = 0;
    m_segundaFase = false;
    pContador();
    pFase();
    if (!emEstabilidade.isEmpty())
        MsgBox(fMsgEmEstabilidade(emEstabilidade));
}

void TFrmCadFunc_Desligamento::pContador()
{
    LbTotal->setText(fTotalFuncionarios(m_total));
}

void TFrmCadFunc_Desligamento::pFase()
{
    const FaseDesligamento f = fFaseDesligamento(m_segundaFase, CdsSelecao->Active() ? CdsSelecao->RecordCount() : 0);
    PgcFuncionarios->setTabVisible(PgcFuncionarios->indexOf(TabLista), f.listaVisivel);
    PgcFuncionarios->setTabVisible(PgcFuncionarios->indexOf(TabSelecionados), f.selecionadosVisivel);
    PgcFuncionarios->setCurrentWidget(m_segundaFase ? TabSelecionados : TabLista);
    LbSelecionarTodos->setVisible(f.linksSelecao);
    LbDesmarcarTodos->setVisible(f.linksSelecao);
    for (QWidget* w : {static_cast<QWidget*>(LbDataDesligamento), static_cast<QWidget*>(LbDataObrig),
                       static_cast<QWidget*>(DtpDesligamento), static_cast<QWidget*>(BtnDesligar)})
        w->setVisible(f.dataComum);
    BtnDesligar->setEnabled(f.desligarHabilitado);
    pTextoLink(LbFase, f.rotuloFase);
}

void TFrmCadFunc_Desligamento::pAlterna()
{
    if (m_segundaFase || !CdsLista->Active() || CdsLista->IsEmpty())
        return;
    Field* f = CdsLista->FieldByName(QStringLiteral("Desligar"));
    const bool escolhe = f->AsInteger() == 1;
    CdsLista->Edit();
    f->SetAsInteger(escolhe ? 0 : 1);
    CdsLista->Post();
    m_total += escolhe ? 1 : -1;
    pContador();
}

void TFrmCadFunc_Desligamento::pMarcaTodos(bool bMarca)
{
    if (!CdsLista->Active())
        return;
    const QVariant atual = CdsLista->FieldByName(QStringLiteral("ID_Funcionario"))->Value();
    CdsLista->DisableControls();
    CdsLista->First();
    while (!CdsLista->Eof()) {
        CdsLista->Edit();
        CdsLista->FieldByName(QStringLiteral("Desligar"))->SetAsInteger(bMarca ? 0 : 1);
        CdsLista->Post();
        CdsLista->Next();
    }
    CdsLista->EnableControls();
    if (atual.isValid())
        CdsLista->Locate(QStringLiteral("ID_Funcionario"), atual);
    m_total = bMarca ? CdsLista->RecordCount() : 0;
    pContador();
}

void TFrmCadFunc_Desligamento::EdPesquisaChange()
{
    if (!CdsLista->Active() || EdPesquisa->text().isEmpty())
        return;
    CdsLista->Locate(QStringLiteral("Nome_Funcionario"), EdPesquisa->text(), loCaseInsensitive | loPartialKey);
}

void TFrmCadFunc_Desligamento::LbFaseClick()
{
    CdsSelecao->Close();
    if (m_segundaFase) {
        m_segundaFase = false;
        pFase();
        return;
    }
    EdPesquisa->clear();
    // The chosen candidates, in name order, with an empty date of their own.
    DataPacket lista = CdsLista->Data();
    DataPacket selecao;
    const int iDesligar = lista.fieldIndex(QStringLiteral("Desligar"));
    for (qsizetype i = 0; i < lista.fields.size(); ++i) {
        if (int(i) != iDesligar)
            selecao.fields << lista.fields[i];
    }
    selecao.fields << FieldDef{QStringLiteral("Dta_Desligamento"), FieldType::Date};
    for (const Row& r : lista.rows) {
        if (r.value(iDesligar).toInt() != 0)
            continue;
        Row s;
        for (qsizetype i = 0; i < r.size(); ++i) {
            if (int(i) != iDesligar)
                s << r[i];
        }
        s << QVariant();
        selecao.rows.push_back(s);
    }
    CdsSelecao->SetData(selecao);
    CdsSelecao->SetIndexFieldNames(QStringLiteral("Nome_Funcionario"));
    pTitulos(CdsSelecao);
    Field* data = CdsSelecao->FieldByName(QStringLiteral("Dta_Desligamento"));
    data->SetDisplayLabel(QStringLiteral("Data Desligamento"));
    data->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    data->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    data->OnSetText = [](Field& f, const QString& texto) { pValidaDataCampo(&f, texto); };
    DBGridSelecao->SetColumns({QStringLiteral("Nome_Funcionario"), QStringLiteral("CPF"), QStringLiteral("Dsc_Amb"),
                               QStringLiteral("Dsc_Cargo"), QStringLiteral("Dta_Desligamento")});
    for (const char* c : {"Nome_Funcionario", "CPF", "Dsc_Amb", "Dsc_Cargo"})
        DBGridSelecao->SetColumnReadOnly(QString::fromLatin1(c), true);
    CdsSelecao->First();
    m_segundaFase = true;
    pFase();
}

void TFrmCadFunc_Desligamento::BtnDesligarClick()
{
    if (!m_segundaFase || !CdsSelecao->Active() || CdsSelecao->IsEmpty())
        return;
    if (CdsSelecao->IsEditing())
        CdsSelecao->Post();
    const QDate comum = DtpDesligamento->date();
    if (!fDataDesligamentoPermitida(comum, m_servidor)) {
        DtpDesligamento->setFocus();
        MsgBoxAbort(fMsgDataDesligamento());
    }
    if (!Confirma(QStringLiteral("Deseja realmente realizar o desligamento destes funcionários?")))
        return;
    CursorEspera espera;
    QList<FuncionarioLote> lote;
    const DataPacket selecao = CdsSelecao->Data();
    const int iFuncionario = selecao.fieldIndex(QStringLiteral("ID_Funcionario"));
    const int iData = selecao.fieldIndex(QStringLiteral("Dta_Desligamento"));
    for (const Row& r : selecao.rows) {
        const QVariant propria = r.value(iData);
        lote << FuncionarioLote{r.value(iFuncionario).toInt(),
                                propria.isNull() ? QDate() : propria.toDate()};
    }
    const int cliente = fInteiroCampo(DM1->CdsClientes, "ID_Pessoa");
    pSetCli_Cfg(cliente);
    const bool desligados = TDMFuncionariosClient(DM1->SQLConn)
        .fFunc_Desligamento(fInteiroCampo(DM1->CdsCli_Cfg, "ID_Empresa"), cliente,
                            fInteiroCampo(DM1->CdsUsuConn, "ID_Usuario"), comum.toString(QStringLiteral("dd/MM/yyyy")),
                            0, remote::WirePacket::of(fLoteDesligamento(lote)));
    if (!desligados)
        MsgBoxAbort(QStringLiteral("O servidor não confirmou o desligamento dos funcionários. Pesquise os funcionários"
                                   " novamente antes de repetir a operação."));
    done(mrOk);
}

} // namespace vemo

#include "moc_UCadFunc_Desligamento.cpp"
