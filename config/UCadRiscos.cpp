#include "UCadRiscos.h"

#include "URegrasRiscos.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

QStringList fItensTipoRisco()
{
    return {QStringLiteral("Físico"), QStringLiteral("Químico"), QStringLiteral("Biológico"),
            QStringLiteral("Ergonômico/Psicossocial"), QStringLiteral("Mecânico/Acidente"), QStringLiteral("Outros")};
}

QString fDescricaoTipoRisco(int iTipo_Risco)
{
    switch (iTipo_Risco) {
    case 1:
        return QStringLiteral(
            "Pertencem a este grupo: temperaturas anormais, barulho, vibrações, pressões anormais, radiações, "
            "iluminação, umidade. São fatores de agressividade existentes no local de trabalho, em conseqüência de "
            "processos de produção e de outras atividades.");
    case 2:
        return QStringLiteral("Neste grupo estão: gases, poeiras, vapores, neblina, névoa, fumos. São produtos "
                              "corrosivos, tóxicos, alérgicos, etc.,  presentes em inúmeros processos industriais.");
    case 3:
        return QStringLiteral(
            "São micro organismos com os quais o trabalhador pode vir a ser contaminado, exemplo: bactérias, fungos, "
            "vírus, protozoários, etc. São mais comuns em trabalhos como: curtumes, indústrias de produtos "
            "farmacêuticos, laboratórios e hospitais. Esses agentes podem estar presentes também em instalações "
            "sanitárias.");
    case 4:
        return QStringLiteral(
            "Esses agentes caracterizam-se pelos meios e condições de trabalho, que exigem posturas inadequadas ou "
            "esforço excessivo por parte do trabalhador: comandos muito altos, bancada ou mesa de operações muito "
            "baixa, peso excessivo a ser manuseado, etc., que se vê com certa freqüência no trabalho.");
    case 5:
        return QStringLiteral("São os que agridem o trabalhador por meio de alguma ação mecânica: peças e segmentos "
                              "de máquina em movimento: superfícies abrasivas, arestas e objetos cortantes, etc., muito "
                              "comuns no trabalho.");
    default:
        return {};
    }
}

TFrmCadRiscos::TFrmCadRiscos(QWidget* parent) : TFrmCadastro(14, parent)
{
    setObjectName(QStringLiteral("FrmCadRiscos"));
    SetCaption(QStringLiteral("Grupo de Riscos"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Grupo de Risco"), "DBEdDescricao", "Descricao", 0, 1, 2);
    DBEdcodFatRis = Campo<DBEdit>("LbcodFatRis", QStringLiteral("Código eSocial"), "DBEdcodFatRis", "codFatRis", 1, 0);
    Rotulo("LbTipo_Risco", QStringLiteral("Tipo"), 1, 1);
    CmbTipo_Risco = Controle<QComboBox>("CmbTipo_Risco", 1, 1);
    CmbTipo_Risco->addItems(fItensTipoRisco());
    CmbTipo_Risco->setEnabled(false);
    Rotulo("LbRotuloCor", QStringLiteral("Cor"), 1, 2);
    LbCor = Controle<QLabel>("LbCor", 1, 2);
    LbCor->setMinimumSize(60, 22);
    LbCor->setAutoFillBackground(true);
    LbCor->setCursor(Qt::PointingHandCursor);
    LbCor->setToolTip(QStringLiteral("Clique para escolher a cor do grupo"));
    LbCor->installEventFilter(this);
    DBCkbeSocial = Controle<DBCheckBox>("DBCkbeSocial", 2, 0);
    DBCkbeSocial->setText(QStringLiteral("Tabela eSocial"));
    DBCkbeSocial->setDataSource(DsPadrao);
    DBCkbeSocial->setDataField(QStringLiteral("eSocial"));
    DBCkbeSocial->setEnabled(false);
    DBCkbStatus = CampoStatus(2, 1);
    LbTexto = Controle<QLabel>("LbTexto", 0, 3);
    LbTexto->setWordWrap(true);
    LbTexto->setFrameShape(QFrame::StyledPanel);
    LbTexto->setMinimumWidth(260);
    GradeDados->addWidget(LbTexto, 0, 3, 6, 1);

    PgcRiscos = Controle<QTabWidget>("PgcRiscos", 3, 0, 3);
    TbsAgentes = MakeNamed<QWidget>(PgcRiscos, "TbsAgentes");
    PgcRiscos->addTab(TbsAgentes, QStringLiteral("Agentes"));
    EdPesquisa = MakeNamed<QLineEdit>(TbsAgentes, "EdPesquisa");
    EdPesquisa->setPlaceholderText(QStringLiteral("Pesquisar agente"));
    DBGridAgentes = MakeNamed<DBGrid>(TbsAgentes, "DBGridAgentes");
    DBGridAgentes->setDataSource(new DataSource(DM1->CdsAgentes, this));
    DBGridAgentes->SetReadOnly(true);
    DBGridAgentes->horizontalHeader()->setStretchLastSection(true);
    // Deactivated agents in medium grey.
    DBGridAgentes->SetRowColorCallback([](int row, int role) -> QVariant {
        if (role != Qt::ForegroundRole)
            return {};
        ClientDataSet* ds = DM1->CdsAgentes;
        const Field* f = ds->Active() ? ds->FindField(QStringLiteral("Status")) : nullptr;
        const QVariant status = f ? ds->valueAt(row, f->Index()) : QVariant();
        return status.isValid() && status.toInt() == 1 ? QVariant(QColor(0xA4, 0xA0, 0xA0)) : QVariant();
    });
    LbRegistros = MakeLabel(TbsAgentes, "LbRegistros", QString());
    BtnIncluir = MakeButton(TbsAgentes, "BtnIncluir", QStringLiteral("&Incluir"));
    BtnEditar = MakeButton(TbsAgentes, "BtnEditar", QStringLiteral("&Editar"));
    BtnExcluir = MakeButton(TbsAgentes, "BtnExcluir", QStringLiteral("&Excluir"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(LbRegistros);
    botoes->addStretch(1);
    botoes->addWidget(BtnIncluir);
    botoes->addWidget(BtnEditar);
    botoes->addWidget(BtnExcluir);
    auto* agentes = new QVBoxLayout(TbsAgentes);
    agentes->addWidget(EdPesquisa);
    agentes->addWidget(DBGridAgentes, 1);
    agentes->addLayout(botoes);

    auto* basicos = MakeNamed<QWidget>(PgcRiscos, "TbsCadastros");
    PgcRiscos->addTab(basicos, QStringLiteral("Cadastros Básicos"));
    auto* lbBasicos = MakeLabel(
        basicos, "LbCadastros",
        QStringLiteral("Serão Utilizados no Levantamento do Agente na Elaboração do Mapeamento de Risco"));
    BtnFontes = MakeButton(basicos, "BtnFontes", QStringLiteral("Fontes Geradoras"));
    BtnMeios = MakeButton(basicos, "BtnMeios", QStringLiteral("Meios de Propagação"));
    BtnContato = MakeButton(basicos, "BtnContato", QStringLiteral("Meios de Contato"));
    auto* vb = new QVBoxLayout(basicos);
    vb->addWidget(lbBasicos);
    for (QPushButton* b : {BtnFontes, BtnMeios, BtnContato})
        vb->addWidget(b);
    vb->addStretch(1);

    ConnectGuarded(BtnIncluir, &QPushButton::clicked, this, [this] { BtnAgenteClick(acIncluir); });
    ConnectGuarded(BtnEditar, &QPushButton::clicked, this, [this] { BtnAgenteClick(acEditar); });
    ConnectGuarded(BtnExcluir, &QPushButton::clicked, this, [this] { BtnAgenteClick(acExcluir); });
    connect(DBGridAgentes, &DBGrid::dblClicked, this, [this] {
        if (DM1->CdsAgentes->Active() && !DM1->CdsAgentes->IsEmpty())
            Guard([this] { BtnAgenteClick(acEditar); });
    });
    ConnectGuarded(BtnFontes, &QPushButton::clicked, this,
                   [this] { pCadastroBasico(110, QStringLiteral("Fontes Geradoras")); });
    ConnectGuarded(BtnMeios, &QPushButton::clicked, this,
                   [this] { pCadastroBasico(111, QStringLiteral("Meios de Propagação")); });
    ConnectGuarded(BtnContato, &QPushButton::clicked, this,
                   [this] { pCadastroBasico(112, QStringLiteral("Meios de Contato")); });
    // Typing moves to the nearest agent by name.
    connect(EdPesquisa, &QLineEdit::textEdited, this, [](const QString& texto) {
        ClientDataSet* ds = DM1->CdsAgentes;
        if (ds->Active() && !texto.isEmpty())
            ds->Locate(QStringLiteral("Descricao"), texto, loCaseInsensitive | loPartialKey);
    });

    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(7, 1);
    resize(820, 560);
}

void TFrmCadRiscos::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    const int tipo = ds->FieldByName(QStringLiteral("Tipo_Risco"))->AsInteger();
    CmbTipo_Risco->setCurrentIndex(tipo - 1);
    const QString texto = fDescricaoTipoRisco(tipo);
    LbTexto->setText(texto);
    LbTexto->setVisible(!texto.isEmpty());
    pMostraCor();

    const bool veAgentes = fPermissao(1, 108, 0, nivModulo, opConsultar, false, false);
    PgcRiscos->setTabVisible(0, veAgentes);
    const int id = ds->FieldByName(QStringLiteral("ID_Risco"))->AsInteger();
    ClientDataSet* agentes = DM1->CdsAgentes;
    pCamposModulo(agentes);
    agentes->Close();
    if (agentes->params().isEmpty())
        agentes->FetchParams();
    agentes->params()[0].value = id > 0 && veAgentes ? id : -1;
    agentes->Open();
    DBGridAgentes->SetColumns({QStringLiteral("ID_Agente"), QStringLiteral("codFatRis"), QStringLiteral("Descricao")});

    const int usuario = DM1->CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger();
    DBCkbStatus->setEnabled(usuario == kID_UsuarioManutencao);
    const bool eSocial = ds->FieldByName(QStringLiteral("eSocial"))->AsInteger() == 0;
    const bool desativado = ds->FieldByName(QStringLiteral("Status"))->AsInteger() == 1;
    pHabDBEdit(DBEdcodFatRis, !eSocial && !desativado);
    pHabDBEdit(DBEdDescricao, false);
    pContaAgentes();
}

void TFrmCadRiscos::pMostraCor()
{
    const Field* cor = Cadastro()->FieldByName(QStringLiteral("Cor"));
    QPalette p = LbCor->palette();
    const std::optional<TColor> valor = cor->IsNull() ? std::nullopt : fTextoParaCor(cor->AsString());
    p.setColor(QPalette::Window, valor ? TColorToQColor(*valor) : palette().color(QPalette::Window));
    LbCor->setPalette(p);
}

void TFrmCadRiscos::pEscolheCor(const QColor& cor)
{
    if (!cor.isValid())
        return;
    ClientDataSet* ds = Cadastro();
    if (!ds->IsEditing())
        ds->Edit();
    ds->FieldByName(QStringLiteral("Cor"))->SetAsString(fCorParaTexto(QColorToTColor(cor)));
    pMostraCor();
}

bool TFrmCadRiscos::eventFilter(QObject* o, QEvent* e)
{
    if (o == LbCor && e->type() == QEvent::MouseButtonRelease) {
        Guard([this] {
            const std::optional<TColor> atual = fTextoParaCor(Cadastro()->FieldByName(QStringLiteral("Cor"))->AsString());
            const QColor cor = QColorDialog::getColor(atual ? TColorToQColor(*atual) : QColor(Qt::white), this,
                                                      QStringLiteral("Cor do Grupo de Risco"));
            pEscolheCor(cor);
        });
        return true;
    }
    return TFrmCadastro::eventFilter(o, e);
}

void TFrmCadRiscos::pContaAgentes()
{
    ClientDataSet* ds = DM1->CdsAgentes;
    const int n = ds->Active() ? ds->RecordCount() : 0;
    LbRegistros->setText(QString::number(n) + QStringLiteral(" Registro(s)"));
    BtnEditar->setEnabled(n > 0);
    BtnExcluir->setEnabled(n > 0);
}

void TFrmCadRiscos::BtnAgenteClick(qint16 iAcao)
{
    pSalvaAntes();
    if (iAcao == acExcluir) {
        if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
            return;
    }
    const auto conta = qScopeGuard([this] { pContaAgentes(); });
    pManutencaoModulo(108, iAcao);
}

void TFrmCadRiscos::pCadastroBasico(qint16 iModulo, const QString& sTitulo)
{
    const vemo::Modulo* m = fModulo(iModulo);
    ClientDataSet* ds = m ? m->dataSet(*DM1) : nullptr;
    if (!ds)
        return;
    const auto fecha = qScopeGuard([ds] { ds->Close(); });
    fPesquisar(iModulo, ds, {}, QStringLiteral("Descrição"), sTitulo, 1, 1, 1);
}

void TFrmCadRiscos::FormClose()
{
    TFrmCadastro::FormClose();
    pDescartaLinha(DM1->CdsAgentes);
    DM1->CdsAgentes->Close();
}

void TFrmCadRiscos::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsRiscos"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_Risco", FieldType::SmallInt, 0, "ID", true, true},
                                {"Descricao", FieldType::String, 50, "Grupo de Risco", true, true, true},
                                {"codFatRis", FieldType::String, 9, "Código", true, true},
                                {"Tipo_Risco", FieldType::SmallInt, 0, "Tipo"},
                                {"Cor", FieldType::String, 10, "Cor"},
                                {"eSocial", FieldType::SmallInt, 0, "Tabela eSocial"},
                                {"tabeSocial", FieldType::SmallInt, 0, "tabeSocial"},
                            });
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadRiscos.cpp"
