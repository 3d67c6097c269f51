#include "UCadFornecedores.h"

#include "UCadCli_Contratos.h"
#include "UCliListas.h"
#include "UFornecedoresRegras.h"
#include "UPessoaRegras.h"

#include "core/UCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace clients;

namespace {

constexpr qint16 kModulo = 18;
constexpr qint16 kRecursoServicos = 1; // "Aba Tabela de Serviços e Profissionais"
constexpr qint16 kRecursoExames = 2;   // "Aba Tabela de Exames"

bool fTemLinhasFornecedor(const ClientDataSet* ds)
{
    return ds->Active() && !ds->IsEmpty();
}

bool fRecurso(qint16 iRecurso, qint16 iOperacao, bool bMensagem)
{
    return fPermissao(1, kModulo, iRecurso, nivRecurso, iOperacao, bMensagem, bMensagem);
}

} // namespace

TFrmCadFornecedores::TFrmCadFornecedores(QWidget* parent)
    : TFrmCadPessoaJuridica(kModulo, "Fornecedor", DM1->DMFornecedores, parent)
{
    setObjectName(QStringLiteral("FrmCadFornecedores"));
    SetCaption(QStringLiteral("Vemo® q5 - Fornecedores"));
    CdsFor_Cfg = fSatelite("CdsFor_Cfg", "DspFor_Cfg");
    CdsFor_Obs = fSatelite("CdsFor_Obs", "DspFor_Obs");
    CdsFor_Exames = fSatelite("CdsFor_Exames", "DspFor_Exames");
    CdsFor_Servicos = fSatelite("CdsFor_Servicos", "DspFor_Servicos");
    CdsFor_Profissionais = fSatelite("CdsFor_Profissionais", "DspFor_Profissionais");
    DsFor_Cfg = new DataSource(CdsFor_Cfg, this);
    DsFor_Obs = new DataSource(CdsFor_Obs, this);
    // Saved with the supplier in one transaction.
    AdicionaDetalhe(CdsFor_Cfg, QStringLiteral("ID_Fornecedor"));
    AdicionaDetalhe(CdsFor_Obs, QStringLiteral("ID_Fornecedor"));
    AdicionaDetalhe(CdsFor_Servicos, QStringLiteral("ID_Fornecedor"));
    AdicionaDetalhe(CdsFor_Exames, QStringLiteral("ID_Fornecedor"));
    // The rows of the two pages change under their resource's rights.
    for (auto [lista, recurso] : {std::pair{CdsFor_Servicos, kRecursoServicos}, std::pair{CdsFor_Profissionais, kRecursoServicos},
                                  std::pair{CdsFor_Exames, kRecursoExames}}) {
        lista->BeforeInsert = [recurso](ClientDataSet&) { fRecurso(recurso, opIncluir, true); };
        lista->BeforeEdit = [recurso](ClientDataSet&) { fRecurso(recurso, opAlterar, true); };
        lista->BeforeDelete = [recurso](ClientDataSet&) { fRecurso(recurso, opExcluir, true); };
    }
    // Exam rows come only from the product search (the list's Tag holds the
    // product being added).
    CdsFor_Exames->BeforeInsert = [](ClientDataSet& d) {
        if (d.Tag() == 0)
            Abort();
        fRecurso(kRecursoExames, opIncluir, true);
    };
    for (ClientDataSet* lista : {CdsFor_Exames, CdsFor_Servicos}) {
        lista->AfterInsert = [this](ClientDataSet& d) {
            d.FieldByName(QStringLiteral("ID_Empresa"))->SetValue(DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->Value());
            if (IDPessoa() > 0)
                d.FieldByName(QStringLiteral("ID_Fornecedor"))->SetAsInteger(IDPessoa());
        };
    }

    pCriaIdentificacao();
    PgcFornecedor = Controle<QTabWidget>("PgcFornecedor", 2, 0, 5);
    pCriaGeral();
    pCriaServicos();
    pCriaExames();
    ConnectGuarded(PgcFornecedor, &QTabWidget::currentChanged, this, [this] { pEntraPagina(); });
    ConnectGuarded(PgcGeral, &QTabWidget::currentChanged, this, [this] { pEntraPagina(); });
    // The general page scrolls: the buttons stay on a 768-pixel screen.
    MakeScrolling(TbsGeral);
    resize(1000, kMaxFormHeight);
}

void TFrmCadFornecedores::pCriaGeral()
{
    PaginaCadastro p(PgcFornecedor, "TbsGeral", QStringLiteral("Geral"));
    TbsGeral = p.widget();
    pCriaEndereco(p, 0);
    pCriaAtividade(p, 5);
    DBEdcodCNES = p.campo<DBEdit>("LbcodCNES", QStringLiteral("Código CNES"), "DBEdcodCNES", DsPess_Juridica, "codCNES",
                                  6, 3);
    DBEdcodCNES->setToolTip(QStringLiteral("Cadastro Nacional de Estabelecimento de Saúde"));
    Controles->pLigaFones({DBEdcodCNES});
    auto* tipo = MakeNamed<QGroupBox>(TbsGeral, "GbxTipoFornecedor");
    tipo->setTitle(QStringLiteral("Tipo de Fornecedor"));
    auto* t = new QHBoxLayout(tipo);
    DBCkbLaboratorio = MakeNamed<DBCheckBox>(tipo, "DBCkbLaboratorio");
    DBCkbLaboratorio->setText(QStringLiteral("Laboratório Análise  - Realiza Exames Complementares"));
    DBCkbEngenharia = MakeNamed<DBCheckBox>(tipo, "DBCkbEngenharia");
    DBCkbEngenharia->setText(QStringLiteral("Engenharia - Engenharia de Segurança do Trabalho "));
    for (DBCheckBox* c : {DBCkbLaboratorio, DBCkbEngenharia}) {
        c->setDataSource(DsFor_Cfg);
        t->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { Guard([this] { pVisibilidadePaginas(); }); });
    }
    DBCkbLaboratorio->setDataField(QStringLiteral("Laboratorio"));
    DBCkbEngenharia->setDataField(QStringLiteral("Engenharia"));
    t->addStretch(1);
    p.grade()->addWidget(tipo, 16, 0, 1, 5);
    pCriaAbasGerais(p, 9);

    // "CNAE Secundários" and "Contatos" before "Complementos".
    pCriaCNAESecundarios();
    pCriaContatos();

    // "Complementos": the financial e-mail and the bank account.
    auto* comp = qobject_cast<QGridLayout*>(TbsComplementos->layout());
    PaginaCadastro c(TbsComplementos, comp);
    DBEdEmail_Financeiro = c.campo<DBEdit>("LbEmail_Financeiro", QStringLiteral("E-mail Financeiro"),
                                           "DBEdEmail_Financeiro", DsPess_Juridica, "Email", 1, 0, 2);
    pCriaDadosBancarios(4);
    comp->setRowStretch(5, 1);

}

void TFrmCadFornecedores::pCriaServicos()
{
    TbsServicos = MakeNamed<QWidget>(PgcFornecedor, "TbsServicos");
    PgcFornecedor->addTab(TbsServicos, QStringLiteral("Tabela de Serviços e Profissionais"));
    auto* g = new QGridLayout(TbsServicos);
    g->addWidget(MakeLabel(TbsServicos, "LbObs_Laboratorio", QStringLiteral("Observação")), 0, 0);
    DBMemoObs_Laboratorio = MakeNamed<DBMemo>(TbsServicos, "DBMemoObs_Laboratorio");
    DBMemoObs_Laboratorio->setDataSource(DsFor_Obs);
    DBMemoObs_Laboratorio->setDataField(QStringLiteral("Obs_Laboratorio"));
    DBMemoObs_Laboratorio->setMaximumHeight(70);
    g->addWidget(DBMemoObs_Laboratorio, 1, 0, 1, 5);
    QHBoxLayout* bs = nullptr;
    DBGridServicos = fGradeLista(g, TbsServicos, "Servicos", QStringLiteral("Tabela de Custos de Serviços"), 2, 5, bs);
    DBGridServicos->setDataSource(new DataSource(CdsFor_Servicos, this));
    BtnInServico = fBotaoLista(bs, TbsServicos, "BtnInServico", QStringLiteral("&Incluir"));
    BtnExServico = fBotaoLista(bs, TbsServicos, "BtnExServico", QStringLiteral("&Excluir"));
    bs->addStretch(1);
    QHBoxLayout* bp = nullptr;
    DBGridProfissionais = fGradeLista(g, TbsServicos, "Profissionais", QStringLiteral("Profissionais Técnicos"), 3, 5, bp);
    DBGridProfissionais->setDataSource(new DataSource(CdsFor_Profissionais, this));
    DBGridProfissionais->SetReadOnly(true);
    BtnInProfissional = fBotaoLista(bp, TbsServicos, "BtnInProfissional", QStringLiteral("&Incluir"));
    BtnEdProfissional = fBotaoLista(bp, TbsServicos, "BtnEdProfissional", QStringLiteral("&Editar"));
    BtnExProfissional = fBotaoLista(bp, TbsServicos, "BtnExProfissional", QStringLiteral("&Excluir"));
    bp->addStretch(1);
    g->setRowStretch(2, 1);
    g->setRowStretch(3, 1);
    ConnectGuarded(BtnInServico, &QPushButton::clicked, this, [this] { pIncluiProdutos(false); });
    ConnectGuarded(BtnExServico, &QPushButton::clicked, this, [this] { pExcluiProdutos(false); });
    ConnectGuarded(BtnInProfissional, &QPushButton::clicked, this, [this] { pIncluiProfissional(); });
    ConnectGuarded(BtnEdProfissional, &QPushButton::clicked, this, [this] {
        pSalvaAntes();
        if (fTemLinhasFornecedor(CdsFor_Profissionais))
            pAbreCadastro(DM1->CdsProfissionais, 117,
                          CdsFor_Profissionais->FieldByName(QStringLiteral("ID_Profissional"))->AsInteger(),
                          QStringLiteral("ID_Pessoa"), true);
    });
    ConnectGuarded(BtnExProfissional, &QPushButton::clicked, this, [this] { pExcluiProfissional(); });
}

void TFrmCadFornecedores::pCriaExames()
{
    TbsExames = MakeNamed<QWidget>(PgcFornecedor, "TbsExames");
    PgcFornecedor->addTab(TbsExames, QStringLiteral("Tabela de Exames"));
    auto* g = new QGridLayout(TbsExames);
    g->addWidget(MakeLabel(TbsExames, "LbObs_Engenharia", QStringLiteral("Observação")), 0, 0);
    DBMemoObs_Engenharia = MakeNamed<DBMemo>(TbsExames, "DBMemoObs_Engenharia");
    DBMemoObs_Engenharia->setDataSource(DsFor_Obs);
    DBMemoObs_Engenharia->setDataField(QStringLiteral("Obs_Engenharia"));
    DBMemoObs_Engenharia->setMaximumHeight(70);
    g->addWidget(DBMemoObs_Engenharia, 1, 0, 1, 5);
    QHBoxLayout* be = nullptr;
    DBGridExames = fGradeLista(g, TbsExames, "Exames", QStringLiteral("Tabela de Custos de Exames "), 2, 5, be);
    DBGridExames->setDataSource(new DataSource(CdsFor_Exames, this));
    BtnInExame = fBotaoLista(be, TbsExames, "BtnInExame", QStringLiteral("&Incluir"));
    BtnExExame = fBotaoLista(be, TbsExames, "BtnExExame", QStringLiteral("&Excluir"));
    be->addStretch(1);
    auto* atend = MakeNamed<QGroupBox>(TbsExames, "GbxAtendimento");
    atend->setTitle(QStringLiteral("Horário de Atendimento"));
    auto* ga = new QGridLayout(atend);
    PaginaCadastro a(atend, ga);
    const struct {
        const char* campo;
        const char* rotulo;
        int linha, coluna, colunas;
    } campos[] = {
        {"Atend_Hora_Ini", "Horário Inicial", 0, 0, 1},
        {"Atend_Inter_Ini", "Início de Intervalo", 0, 1, 1},
        {"Atend_Inter_Fin", "Final de Intervalo", 0, 2, 1},
        {"Atend_Hora_Fin", "Horário Final", 0, 3, 1},
        {"Atend_Intervalo", "Intervalo Entre os Atendimentos", 0, 4, 1},
        {"Atend_Max_Manha", "Quantidade Máxima de Funcionários que poderão ser Agendados pela Manhã", 1, 0, 2},
        {"Atend_Max_Tarde", "Quantidade Máxima de Funcionários que poderão ser Agendados a Tarde", 1, 2, 2},
        {"Cons_Agen_Prz", "Prazo Máximo para Agendamento de Consultas (Dias)", 2, 0, 2},
        {"Cons_Canc_Prz", "Prazo Máximo para Cancelamento ou Remarcação de Consultas (Dias)", 2, 2, 2},
    };
    for (const auto& c : campos) {
        const QByteArray nome = QByteArray("DBEd") + c.campo;
        const QByteArray lb = QByteArray("Lb") + c.campo;
        DBEdAtendimento << a.campo<DBEdit>(lb.constData(), QString::fromUtf8(c.rotulo), nome.constData(), DsFor_Cfg,
                                           c.campo, c.linha, c.coluna, c.colunas);
    }
    g->addWidget(atend, 3, 0, 1, 5);
    g->setRowStretch(2, 1);
    ConnectGuarded(BtnInExame, &QPushButton::clicked, this, [this] { pIncluiProdutos(true); });
    ConnectGuarded(BtnExExame, &QPushButton::clicked, this, [this] { pExcluiProdutos(true); });
}

void TFrmCadFornecedores::pAbreDetalhes()
{
    pAbreSatelite(CdsFor_Cfg, pPadroesFor_Cfg);
    pAbreSatelite(CdsFor_Obs, nullptr);
    pCamposHHMM(CdsFor_Cfg, {"Atend_Hora_Ini", "Atend_Inter_Ini", "Atend_Inter_Fin", "Atend_Hora_Fin", "Atend_Intervalo"});
    for (ClientDataSet* d : {CdsFor_Exames, CdsFor_Servicos, CdsFor_Profissionais, CdsPess_CNAE, CdsPess_Contatos,
                             CdsPess_CtaBancarias})
        d->Close();
    pVisibilidadePaginas();
    PgcFornecedor->setCurrentWidget(TbsGeral);
}

void TFrmCadFornecedores::pVisibilidadePaginas()
{
    m_habEngenharia = fRecurso(kRecursoServicos, opConsultar, false);
    m_habLaboratorio = fRecurso(kRecursoExames, opConsultar, false);
    DBCkbEngenharia->setEnabled(m_habEngenharia);
    DBCkbLaboratorio->setEnabled(m_habLaboratorio);
    const auto sim = [this](const char* campo) {
        const Field* f = CdsFor_Cfg->Active() ? CdsFor_Cfg->FindField(QString::fromLatin1(campo)) : nullptr;
        return f && !f->IsNull() && f->AsInteger() == 0;
    };
    PgcFornecedor->setTabVisible(PgcFornecedor->indexOf(TbsServicos), m_habEngenharia && sim("Engenharia"));
    PgcFornecedor->setTabVisible(PgcFornecedor->indexOf(TbsExames), m_habLaboratorio && sim("Laboratorio"));
}

void TFrmCadFornecedores::pColunasLista(ClientDataSet* Cds)
{
    if (Cds == CdsFor_Servicos || Cds == CdsFor_Exames) {
        const bool exames = Cds == CdsFor_Exames;
        DBGrid* grade = exames ? DBGridExames : DBGridServicos;
        if (exames)
            pColunas(Cds, grade, {{"DscExame", "Descrição"}, {"ID_Produto", "ID"}, {"Vlr_Custo", "Valor Custo"},
                                  {"Vlr_Venda", "Valor Venda"}});
        else
            pColunas(Cds, grade, {{"DscProduto", "Descrição"}, {"ID_Produto", "ID"}, {"Vlr_Custo", "Valor Custo"},
                                  {"Vlr_Venda", "Valor Venda"}});
        for (const char* valor : {"Vlr_Custo", "Vlr_Venda"})
            Cds->FieldByName(QString::fromLatin1(valor))->SetDisplayFormat(QStringLiteral("#,##0.00"));
        // Only the values are edited in the grid.
        for (const char* coluna : {"DscProduto", "DscExame", "ID_Produto"})
            grade->SetColumnReadOnly(QString::fromLatin1(coluna), true);
    } else if (Cds == CdsFor_Profissionais) {
        pColunas(Cds, DBGridProfissionais,
                 {{"Nome_Profissional", "Nome Completo"}, {"Apelido_Profissional", "Como Gostaria de ser Chamado"},
                  {"Fone1", "Telefone"}, {"Fone2", "Celular"}});
    } else {
        TFrmCadPessoaJuridica::pColunasLista(Cds);
    }
}

void TFrmCadFornecedores::pEntraPagina()
{
    QWidget* pagina = PgcFornecedor->currentWidget();
    if (pagina == TbsServicos) {
        fAbreLista(CdsFor_Servicos, true);
        fAbreLista(CdsFor_Profissionais, false);
        pHabDBMemo(DBMemoObs_Laboratorio, fRecurso(kRecursoServicos, opAlterar, false));
    } else if (pagina == TbsExames) {
        fAbreLista(CdsFor_Exames, true);
        const bool edita = fRecurso(kRecursoExames, opAlterar, false);
        pHabDBMemo(DBMemoObs_Engenharia, edita);
        for (DBEdit* e : DBEdAtendimento)
            pHabDBEdit(e, edita);
    }
    pEntraAbasGerais();
    pHabBotoes();
}

void TFrmCadFornecedores::pHabBotoes()
{
    TFrmCadPessoaJuridica::pHabBotoes();
    BtnExServico->setEnabled(fTemLinhasFornecedor(CdsFor_Servicos));
    BtnExExame->setEnabled(fTemLinhasFornecedor(CdsFor_Exames));
    BtnEdProfissional->setEnabled(fTemLinhasFornecedor(CdsFor_Profissionais));
    BtnExProfissional->setEnabled(BtnEdProfissional->isEnabled());
}

void TFrmCadFornecedores::pIncluiProdutos(bool bExames)
{
    pSalvaAntes();
    ClientDataSet* lista = bExames ? CdsFor_Exames : CdsFor_Servicos;
    fAbreLista(lista, true);
    fRecurso(bExames ? kRecursoExames : kRecursoServicos, opIncluir, true);
    const auto fim = qScopeGuard([this] { pHabBotoes(); });
    pIncluiProdutosPesquisa(lista, bExames ? 4 : 17,
                            bExames ? QStringLiteral("ExamesComplementares") : QStringLiteral("Servicos"),
                            bExames ? QStringLiteral("Exames Complementares") : QStringLiteral("Serviços e Produtos"),
                            bExames ? "DscExame" : "DscProduto", bExames ? 0 : 2, true);
}

void TFrmCadFornecedores::pExcluiProdutos(bool bExames)
{
    pSalvaAntes();
    // Removed with the supplier's save.
    pExcluiSelecionados(bExames ? CdsFor_Exames : CdsFor_Servicos, bExames ? DBGridExames : DBGridServicos, false);
    pHabBotoes();
}

void TFrmCadFornecedores::pIncluiProfissional()
{
    pSalvaAntes();
    fAbreLista(CdsFor_Profissionais, false);
    fRecurso(kRecursoServicos, opIncluir, true);
    const int id = fVinculaPessoa(CdsFor_Profissionais, DM1->CdsProfissionais, 117, "Profissional", "ID_Profissional",
                                  "Nome_Profissional", 60);
    if (id > 0) {
        pAbreDetalhe(CdsFor_Profissionais, {IDPessoa()});
        pColunasLista(CdsFor_Profissionais);
        CdsFor_Profissionais->Locate(QStringLiteral("ID_Profissional"), id);
    }
    pHabBotoes();
}

void TFrmCadFornecedores::pExcluiProfissional()
{
    pSalvaAntes();
    ClientDataSet* ds = CdsFor_Profissionais;
    if (!fTemLinhasFornecedor(ds))
        return;
    // One named as a responsible, physician or coordinator elsewhere stays
    // (unless it is a duplicate document holder).
    if (ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->AsInteger() != 1
        && TDMFornecedoresClient(DM1->SQLConn)
                   .fUsoProfissional(ds->FieldByName(QStringLiteral("ID_Profissional"))->AsInteger())
               > 0)
        MsgBoxAbort(QStringLiteral("Não é possível excluir este Cadastro, pois está sendo utilizado em outros módulos "
                                   "do sistema."));
    pExcluiSelecionados(ds, DBGridProfissionais, true);
    pHabBotoes();
}

void TFrmCadFornecedores::pAntesConfirmar()
{
    TFrmCadPessoaJuridica::pAntesConfirmar();
    // The memos' row is kept while either memo holds text.
    pDescartaMemosVazios(CdsFor_Obs, {"Obs_Laboratorio", "Obs_Engenharia"});
}

void TFrmCadFornecedores::pRegistroSalvo()
{
    TFrmCadPessoaJuridica::pRegistroSalvo();
    pVisibilidadePaginas();
}

} // namespace vemo

#include "moc_UCadFornecedores.cpp"
