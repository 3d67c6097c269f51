#include "UCadProspects.h"

#include "UProspectsRegras.h"

#include "clients/UCliListas.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPaginaCadastro.h"
#include "core/UServerClasses.h"
#include "core/UValidacao.h"
#include "core/rules/UTextos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

namespace vemo {

namespace {

constexpr qint16 kModuloProspect = 40;

// The commercial lists: the whole list, or the one row of a value (:ID).
const QString kSQLVendedores = QStringLiteral("SELECT U.ID_Pessoa AS ID_Vendedor, U.Nome AS Nome_Vendedor FROM Pessoas U");
const QString kSQLTab_Precos = QStringLiteral("SELECT ID_TabPreco, Descricao AS Dsc_TabPreco FROM Tab_Precos");
const QString kSQLContatosCml = QStringLiteral("SELECT C.ID_Contato, P.Nome AS Nome_Contato FROM Pess_Contatos C"
                                               " INNER JOIN Pessoas P ON C.ID_Contato = P.ID_Pessoa"
                                               " WHERE C.ID_Pessoa = :ID_Pessoa");

ClientDataSet* fListaProspect(QObject* dono, const char* nome)
{
    auto* c = new ClientDataSet(dono);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

} // namespace

TFrmCadProspects::TFrmCadProspects(QWidget* parent) : TFrmCadPessoaJuridica(kModuloProspect, "Prospect", DM1->DMProspects, parent)
{
    setObjectName(QStringLiteral("FrmCadProspects"));
    SetCaption(QStringLiteral("Vemo® q5 - Prospects"));
    CdsCli_Ad = fSatelite("CdsCli_Ad", "DspCli_Ad");
    DsCli_Ad = new DataSource(CdsCli_Ad, this);
    // Saved with the prospect in one transaction.
    AdicionaDetalhe(CdsCli_Ad, QStringLiteral("ID_Cliente"));
    CdsVendedores = fListaProspect(this, "CdsVendedores");
    CdsContatosCml = fListaProspect(this, "CdsContatosCml");
    CdsTab_Precos = fListaProspect(this, "CdsTab_Precos");

    pCriaIdentificacao();
    if (auto* lb = findChild<QLabel*>(QStringLiteral("LbNome")))
        lb->setText(QStringLiteral("Nome"));
    LbTipo_Pessoa = Controle<QLabel>("LbTipo_Pessoa", 0, 0);
    LbTipo_Pessoa->setText(QStringLiteral("Documento"));
    CmbTipo_Pessoa = Controle<DBIndexComboBox>("CmbTipo_Pessoa", 1, 0);
    CmbTipo_Pessoa->setDataSource(DsPadrao);
    CmbTipo_Pessoa->setDataField(QStringLiteral("Tipo_Pessoa"));
    CmbTipo_Pessoa->addItems({QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("CAEPF")});
    // The kind sets the document's labels and masks.
    connect(CmbTipo_Pessoa, QOverload<int>::of(&QComboBox::activated), this, [this] {
        Guard([this] {
            ClientDataSet* ds = Cadastro();
            pMaskTipoPessoa(ds->FieldByName(QStringLiteral("Tipo_Pessoa")), ds->FieldByName(QStringLiteral("Nro_Docto")),
                            ds->FieldByName(QStringLiteral("IE_RG")), ds->FieldByName(QStringLiteral("CCM_NIT")),
                            findChild<QLabel*>(QStringLiteral("LbNro_Docto")), findChild<QLabel*>(QStringLiteral("LbIE_RG")),
                            findChild<QLabel*>(QStringLiteral("LbCCM_NIT")), CmbEnquadramento, CmbTipo_Sociedade);
        });
    });

    PgcProspect = Controle<QTabWidget>("PgcProspect", 2, 0, 5);
    PaginaCadastro p(PgcProspect, "TbsGeral", QStringLiteral("Geral"));
    pCriaEndereco(p, 0);
    pCriaAbasGerais(p, 5);
    pCriaComercial();
    pCriaCNAESecundarios();
    pCriaContatos();
    // The author and the registration moment are on "Comercial": nothing
    // else is left on "Complementos".
    auto* gc = qobject_cast<QGridLayout*>(TbsComercial->layout());
    int coluna = 0;
    for (const auto& [rotulo, edit] : {std::pair<const char*, QLineEdit*>{"LbUsuario", EdUsuario},
                                       std::pair<const char*, QLineEdit*>{"LbCadastro", EdCadastro}}) {
        auto* lb = TbsComplementos->findChild<QLabel*>(QString::fromLatin1(rotulo));
        for (QWidget* w : {static_cast<QWidget*>(lb), static_cast<QWidget*>(edit)})
            TbsComplementos->layout()->removeWidget(w);
        gc->addWidget(lb, 4, coluna);
        gc->addWidget(edit, 5, coluna++);
    }
    EdUsuario->setMaximumWidth(150);
    EdCadastro->setMaximumWidth(EdCadastro->minimumWidth());
    // ...and only there: the button bar does not repeat them.
    for (QWidget* w : {static_cast<QWidget*>(LbUsu_Cad), static_cast<QWidget*>(EdUsu_Cad),
                       static_cast<QWidget*>(LbDta_Cad), static_cast<QWidget*>(EdDta_Cad)})
        w->hide();
    PgcGeral->removeTab(PgcGeral->indexOf(TbsComplementos));
    PgcGeral->setTabText(PgcGeral->indexOf(TbsObservacao), QStringLiteral("Observação"));
    // Enter runs the field's lookup and leaves the focus where it was.
    pLigaEnterSaiEVolta({DBEdCep, DBEdCod_Municipio, DBEdQtde_Func, DBEdID_Midia, EdCod_CNAE});
    // A contact linked, edited or unlinked: the commercial contacts load
    // again on their next drop-down.
    for (QPushButton* b : {BtnInContato, BtnEdContato})
        ConnectGuarded(b, &QPushButton::clicked, this, [this] { pContatoCmlDoProspect(); });
    ConnectGuarded(PgcGeral, &QTabWidget::currentChanged, this, [this] {
        pEntraAbasGerais();
        pHabBotoes();
    });
    // The general page scrolls: the buttons stay on a 768-pixel screen.
    MakeScrolling(PgcProspect->widget(0));
    resize(1000, kMaxFormHeight);
}

void TFrmCadProspects::pCriaComercial()
{
    TbsComercial = MakeNamed<QWidget>(PgcGeral, "TbsComercial");
    auto* g = new QGridLayout(TbsComercial);
    g->setVerticalSpacing(2);
    PaginaCadastro c(TbsComercial, g);
    DBEdID_Midia = c.campo<DBEdit>("LbID_Midia", QStringLiteral("Mídia"), "DBEdID_Midia", DsCli_Ad, "ID_Midia", 0, 0);
    LbDsc_Midia = c.controle<QLabel>("LbDsc_Midia", 0, 1, 2);
    LbPesqMidia = c.link("LbPesqMidia", QStringLiteral("Pesquisar"), 0, 3);
    m_midia.Edit = DBEdID_Midia;
    m_midia.Nome = LbDsc_Midia;
    m_midia.Pesquisar = LbPesqMidia;
    m_midia.sSQL = QStringLiteral("SELECT Descricao FROM Midias WHERE ID_Midia = ");
    m_midia.sCampoNome = QStringLiteral("Descricao");
    m_midia.iModulo = 122;
    m_midia.sCampoID = QStringLiteral("ID_Midia");
    m_midia.sCampoDescricao = QStringLiteral("Descricao");
    m_midia.sCampoPadrao = QStringLiteral("Descrição");
    m_midia.sTitulo = QStringLiteral("Mídias de Propaganda");
    pLigaCodigo(m_midia);

    CmbVendedor = fLigaLista(c.campo<DBLookupComboBox>("LbVendedor", QStringLiteral("Vendedor"), "CmbVendedor", DsCli_Ad,
                                                       "ID_Vendedor", 1, 0, 2),
                             CdsVendedores, "ID_Vendedor", "Nome_Vendedor");
    CmbContatoCml = fLigaLista(c.campo<DBLookupComboBox>("LbContatoCml", QStringLiteral("Contato Comercial"),
                                                         "CmbContatoCml", DsCli_Ad, "ID_ContatoCml", 1, 2, 2),
                               CdsContatosCml, "ID_Contato", "Nome_Contato");
    CmbTab_Preco = fLigaLista(c.campo<DBLookupComboBox>("LbTab_Preco", QStringLiteral("Tabela de Preço"), "CmbTab_Preco",
                                                        DsCli_Ad, "ID_TabPreco", 1, 4),
                              CdsTab_Precos, "ID_TabPreco", "Dsc_TabPreco");
    pListaEscolha(CmbVendedor, [this] {
        pRetornaDataSetServer(CdsVendedores, kSQLVendedores
                                                 + QStringLiteral(" INNER JOIN Usu_Cfg CFG ON U.ID_Pessoa = CFG.ID_Usuario"
                                                                  " INNER JOIN Usu_Ad UA ON U.ID_Pessoa = UA.ID_Usuario"
                                                                  " WHERE UA.Vendedor = 0 ORDER BY Nome_Vendedor"));
    });
    // Tables 2 and 3 are never offered.
    pListaEscolha(CmbTab_Preco, [this] {
        pRetornaDataSetServer(CdsTab_Precos, kSQLTab_Precos
                                                 + QStringLiteral(" WHERE ID_TabPreco NOT IN (2, 3) AND Status = 0"
                                                                  " ORDER BY Dsc_TabPreco"));
    });
    // The contacts of a person kept in the database.
    pListaEscolha(CmbContatoCml, [this] {
        if (Modo() != 0)
            pRetornaDataSetServer(CdsContatosCml, kSQLContatosCml + QStringLiteral(" ORDER BY Nome_Contato"),
                                  {{QStringLiteral("ID_Pessoa"), IDPessoa()}});
    });

    auto* previa = MakeNamed<QGroupBox>(TbsComercial, "GbxPreliminares");
    previa->setTitle(QStringLiteral("Dados Preliminares para Orçamento, Sugestões e Normas Obrigatórios"));
    auto* gp = new QGridLayout(previa);
    gp->setVerticalSpacing(2);
    PaginaCadastro d(previa, gp);
    DBEdQtde_Func = d.campo<DBEdit>("LbQtde_Func", QStringLiteral("Quantidade Aproximada de Funcionários "),
                                    "DBEdQtde_Func", DsCli_Ad, "Qtde_Func", 0, 0);
    pCriaAtividade(d, 1);
    d.rotulo("LbGrau_Risco_Titulo", QStringLiteral("G.Risco"), 2, 1);
    LbGrau_Risco = d.controle<QLabel>("LbGrau_Risco", 2, 1);
    d.rotulo("LbPct_RAT_Titulo", QStringLiteral("RAT"), 2, 2);
    LbPct_RAT = d.controle<QLabel>("LbPct_RAT", 2, 2);
    // The codes are short; the activity's description takes the width.
    for (QLineEdit* e : {static_cast<QLineEdit*>(DBEdQtde_Func), static_cast<QLineEdit*>(EdCod_CNAE),
                         static_cast<QLineEdit*>(DBEdID_Midia)})
        e->setMaximumWidth(130);
    gp->setColumnStretch(1, 1);
    gp->setColumnStretch(2, 1);
    g->addWidget(previa, 6, 0, 1, 5);
    g->setRowStretch(7, 1);
    for (int coluna = 0; coluna < 5; ++coluna)
        g->setColumnStretch(coluna, 1);
    PgcGeral->insertTab(0, TbsComercial, QStringLiteral("Comercial"));
}

void TFrmCadProspects::pListasDoProspect()
{
    pRetornaDataSetServer(CdsVendedores, kSQLVendedores + QStringLiteral(" WHERE U.ID_Pessoa = :ID"),
                          {{QStringLiteral("ID"), fInteiroCampo(CdsCli_Ad, "ID_Vendedor", -1)}});
    pRetornaDataSetServer(CdsTab_Precos, kSQLTab_Precos + QStringLiteral(" WHERE ID_TabPreco = :ID"),
                          {{QStringLiteral("ID"), fInteiroCampo(CdsCli_Ad, "ID_TabPreco", -1)}});
    pContatoCmlDoProspect();
}

void TFrmCadProspects::pContatoCmlDoProspect()
{
    pRetornaDataSetServer(CdsContatosCml, kSQLContatosCml + QStringLiteral(" AND C.ID_Contato = :ID"),
                          {{QStringLiteral("ID_Pessoa"), IDPessoa()},
                           {QStringLiteral("ID"), fInteiroCampo(CdsCli_Ad, "ID_ContatoCml", -1)}});
}

void TFrmCadProspects::pAbreDetalhes()
{
    pAbreSatelite(CdsCli_Ad, pPadroesCli_AdProspect);
    for (ClientDataSet* d : {CdsPess_CNAE, CdsPess_Contatos})
        d->Close();
}

void TFrmCadProspects::pRegistroMostrado()
{
    TFrmCadPessoaJuridica::pRegistroMostrado();
    ClientDataSet* ds = Cadastro();
    for (const char* campo : {"Nome", "Fantasia", "Fone1"})
        ds->FieldByName(QString::fromLatin1(campo))->SetRequired(true);
    m_doctoValidado = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    // The kind is chosen while the person has no document number.
    const bool semDocto = m_doctoValidado.trimmed().isEmpty();
    LbTipo_Pessoa->setVisible(semDocto);
    CmbTipo_Pessoa->setVisible(semDocto);
    pListasDoProspect();
    pMostraCodigo(m_midia);
    // The author and the moment of a saved prospect.
    if (Modo() == 1)
        pMostraAuditoria(ds, EdUsuario, EdCadastro);
    PgcGeral->setCurrentWidget(TbsComercial);
    pRestricaoVendedor();
}

void TFrmCadProspects::pRestricaoVendedor()
{
    const ClientDataSet* usu = DM1->CdsUsuConn;
    const Field* gerente = DM1->CdsEmpConn->FindField(QStringLiteral("ID_GerenteCml"));
    const Field* vendedor = usu->FindField(QStringLiteral("Vendedor"));
    m_bloqueado = fComercialSomenteLeitura(fInteiroCampo(CdsCli_Ad, "ID_Vendedor"),
                                           vendedor ? vendedor->AsString() : QString(),
                                           usu->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(),
                                           gerente && !gerente->IsNull() ? gerente->AsInteger() : 0);
    for (DBEdit* e : {DBEdID_Midia, DBEdQtde_Func})
        pHabDBEdit(e, !m_bloqueado);
    pHabMaskEdit(EdCod_CNAE, !m_bloqueado);
    for (QWidget* w : {static_cast<QWidget*>(CmbVendedor), static_cast<QWidget*>(CmbContatoCml),
                       static_cast<QWidget*>(CmbTab_Preco), static_cast<QWidget*>(LbPesqMidia),
                       static_cast<QWidget*>(LbPesqCNAE)})
        w->setEnabled(!m_bloqueado);
}

void TFrmCadProspects::pValidaRegistro()
{
    pConfereCNAE();
    ClientDataSet* ds = Cadastro();
    const RecusaDocumento r = fValidaDocumentoProspect(
        ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString(), m_doctoValidado,
        ds->FieldByName(QStringLiteral("Tipo_Pessoa"))->AsInteger(),
        [ds](const QString& nro) {
            // The number is bound by the server; an unchanged own number
            // never gets here.
            return fExisteCadastro(ds, QStringLiteral("Nro_Docto"), nro, QStringLiteral("Nome"), QString());
        },
        [this] {
            fAbreLista(CdsPess_Contatos, false);
            const Field* docto = CdsPess_Contatos->FindField(QStringLiteral("Nro_Docto"));
            for (int i = 0; docto && i < CdsPess_Contatos->RecordCount(); ++i) {
                if (CdsPess_Contatos->valueAt(i, docto->Index()).toString().trimmed().isEmpty())
                    return true;
            }
            return false;
        });
    if (r.abaContatos)
        PgcGeral->setCurrentWidget(TbsContatos);
    if (!r.mensagem.isEmpty())
        MsgBoxAbort(r.mensagem);
    m_doctoValidado = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
}

void TFrmCadProspects::pAtividadeMostrada(const clients::AtividadeCNAE& Atividade)
{
    LbGrau_Risco->setText(Atividade.Grau);
    LbPct_RAT->setText(Atividade.RAT);
}

void TFrmCadProspects::pColunasLista(ClientDataSet* Cds)
{
    // Each contact's phones with the mask their digits call for (set before
    // the columns are sized).
    if (Cds == CdsPess_Contatos) {
        for (const char* fone : {"Fone1", "Fone2"}) {
            if (Field* f = Cds->FindField(QString::fromLatin1(fone))) {
                f->SetRowMasks(fMascarasTelefone(), [](const Field& c, int linha) {
                    return fMaskTelefone(c.DataSet()->valueAt(linha, c.Index()).toString());
                });
                // "(99)99999-9999": the column is sized again for it.
                f->SetDisplayWidth(14);
            }
        }
    }
    // The activities' codes as they are written ("2512-8-00").
    if (Cds == CdsPess_CNAE) {
        if (Field* f = Cds->FindField(QStringLiteral("Cod_CNAE"))) {
            f->SetEditMask(QStringLiteral("9999-9-99;0; "));
            f->SetDisplayWidth(9);
        }
    }
    TFrmCadPessoaJuridica::pColunasLista(Cds);
}

void TFrmCadProspects::pExcluiContato()
{
    pSalvaAntes();
    ClientDataSet* ds = CdsPess_Contatos;
    if (!ds->Active() || ds->IsEmpty())
        return;
    // A contact that a quote or order names stays linked (one that only
    // duplicates a document is not checked): every row the delete would
    // take is checked before any goes.
    const Field* obrig = ds->FindField(QStringLiteral("NroDocto_Obrig"));
    const int contato = ds->FieldByName(QStringLiteral("ID_Contato"))->Index();
    TDMProspectsClient servidor(DM1->SQLConn);
    for (const Bookmark b : fLinhasExcluidas(ds, DBGridContatos)) {
        const int linha = ds->RowOfBookmark(b);
        if (linha < 0 || (obrig && ds->valueAt(linha, obrig->Index()).toInt() == 1))
            continue;
        if (servidor.fContatoEmUso(ds->valueAt(linha, contato).toInt()) > 0)
            MsgBoxAbort(QStringLiteral("Não é possível excluir este Cadastro, pois está sendo utilizado em outros "
                                       "módulos do sistema."));
    }
    pExcluiSelecionados(ds, DBGridContatos, true);
    pHabBotoes();
    pContatoCmlDoProspect();
}

} // namespace vemo

#include "moc_UCadProspects.cpp"
