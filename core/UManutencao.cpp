#include "UManutencao.h"

#include "MainWindowState.h"
#include "UCadValidaNovo.h"
#include "UCamposModulos.h"
#include "UDM1.h"
#include "UFuncoes.h"
#include "UFuncoesForm.h"
#include "UPacotes.h"
#include "UPermissao.h"

#include "platform/data/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QGroupBox>
#include <QHash>

namespace vemo {

namespace {

// --- Registry -------------------------------------------------------------------------------

QHash<QString, CriaFormModulo>& registro()
{
    static QHash<QString, CriaFormModulo> formularios;
    return formularios;
}

// --- The module table ---------------------------------------------------------------------------

enum class Tipo : quint8 {
    Catalogo, // include appends a row, edit opens on the current row, delete refused
    Pessoas,  // include runs the person pre-check first
    Janela,   // a working window: the action is ignored
    Pacote,   // a tool of a run-time package
    Produtos, // module 17: a chooser, then the product or the package form
    Base,     // module 2: every action refused
    Riscos,   // module 14: include and delete refused
};

// What a people module's include writes.
enum class ValorPapel : quint8 {
    Um,       // 1 in the role field's Tag, only when the person lacked the role
    IdPessoa, // the person's ID_Pessoa, always
};
enum class Documento : quint8 {
    Sempre,          // Nro_Docto written even when empty
    SeDigitado,      // written only when typed
    SeDigitadoObrig, // written only when typed, with NroDocto_Obrig 0 (1 when not typed)
};

struct Pessoa {
    const char* papel;   // the role flag field (a column of Pessoas)
    int tipoPreCadastro; // the pre-check's Tag; -1 leaves the form's default
    ValorPapel valor;
    Documento documento;
};

struct Modulo {
    qint16 id;
    const char* nome;
    Tipo tipo;
    ClientDataSet* TDM1::*cds = nullptr;
    const char* classe = nullptr; // the form (for 17: the chooser)
    int lbID = 0;                 // Tag written into the form's label LbID
    Pessoa pessoa{};
};

constexpr auto C = Tipo::Catalogo;
constexpr auto J = Tipo::Janela;
constexpr auto P = Tipo::Pessoas;

Modulo pessoas(qint16 id, const char* nome, ClientDataSet* TDM1::*cds, const char* classe, Pessoa p)
{
    return Modulo{id, nome, P, cds, classe, 0, p};
}

const QList<Modulo>& modulos()
{
    using D = Documento;
    using V = ValorPapel;
    static const QList<Modulo> tabela = {
        {1, "CNAE", C, &TDM1::CdsCNAE, "TFrmCadCNAE"},
        {2, "CID-10", Tipo::Base},
        {3, "CBO", C, &TDM1::CdsCBO_Ocupacoes, "TFrmCadCBO"},
        {4, "Procedimentos Diagnósticos", C, &TDM1::CdsProdutos, "TFrmCadExames"},
        {5, "Vacinas", C, &TDM1::CdsProdutos, "TFrmCadVacinas"},
        {6, "Campanhas de Vacinação", C, &TDM1::CdsVac_Campanhas, "TFrmCadVac_Campanhas"},
        {7, "EPI", C, &TDM1::CdsEPI, "TFrmCadEPI"},
        {8, "EPC", C, &TDM1::CdsEPC, "TFrmCadEPC"},
        {9, "Unidades de Medida", C, &TDM1::CdsUni_Medida, "TFrmCadUni_Medida"},
        {10, "Técnicas de Medição", C, &TDM1::CdsTec_Utilizadas, "TFrmCadTec_Utilizadas"},
        {11, "Equipamentos", C, &TDM1::CdsEquipamentos, "TFrmCadEquipamentos"},
        {12, "Ações Preventivas e Corretivas", C, &TDM1::CdsMed_Controle, "TFrmCadMed_Controle"},
        {13, "Medidas de Controle Propostas", C, &TDM1::CdsMed_Controle, "TFrmCadMed_Controle"},
        {14, "Fatores de Riscos", Tipo::Riscos, &TDM1::CdsRiscos, "TFrmCadRiscos"},
        {15, "Lotações", C, &TDM1::CdsCli_Lotacoes, "TFrmCadCli_Lotacoes"},
        {16, "Cargos", C, &TDM1::CdsCli_Cargos, "TFrmCadCli_Cargos"},
        {17, "Serviços e Produtos", Tipo::Produtos, &TDM1::CdsProdutos, "TFrmCadTipoNovo"},
        pessoas(18, "Fornecedores e Laboratórios", &TDM1::CdsFornecedores, "TFrmCadFornecedores",
                {"Fornecedor", 3, V::Um, D::Sempre}),
        pessoas(19, "Parceiros", &TDM1::CdsParceiros, "TFrmCadParceiros", {"Parceiro", 1, V::Um, D::Sempre}),
        {20, "Contas Bancárias", C, &TDM1::CdsCta_Bancarias, "TFrmCadCta_Bancarias"},
        {21, "Condições de Pagamento", C, &TDM1::CdsCond_Pgto, "TFrmCadCond_Pgto"},
        {22, "Centros de Custo", C, &TDM1::CdsCto_Custos, "TFrmCadPadraoBasico", 22},
        {23, "Plano de Contas", J, nullptr, "TFrmCadPla_Contas"},
        pessoas(24, "Clientes - Empresas", &TDM1::CdsClientes, "TFrmCadClientes", {"Cliente", 6, V::Um, D::Sempre}),
        pessoas(40, "Prospects", &TDM1::CdsProspects, "TFrmCadProspects", {"Prospect", 5, V::Um, D::SeDigitado}),
        {41, "Planejamento de Vendas", J, nullptr, "TFrmModComercial"},
        {42, "Tabelas de Preços", C, &TDM1::CdsTab_Precos, "TFrmTab_Precos"},
        {51, "Agendamento de Consulta", J, nullptr, "TFrmAgendamento"},
        {52, "Recepção", J, nullptr, "TFrmRecepcao"},
        {53, "Consultório", J, nullptr, "TFrmConsultorio"},
        {54, "Caixa Recepção", J, nullptr, "TFrmCaixaRecepcao"},
        {55, "Resultado de Exames", J, nullptr, "TFrmResultadoExames"},
        {61, "Pedidos de Vendas", J, nullptr, "TFrmFatPedidos"},
        {62, "Contratos", J, nullptr, "TFrmFatContratos"},
        {63, "Remessa CNAB", J, nullptr, "TFrmGera_CNAB"},
        {64, "Retorno CNAB", J, nullptr, "TFrmGera_CNAB"},
        {65, "Contas a Pagar", J, nullptr, "TFrmModCta_Pagar"},
        {66, "Contas a Receber", J, nullptr, "TFrmModCta_Receber"},
        {67, "Movimento Financeiro", J, nullptr, "TFrmModMov_Financeiro"},
        {68, "Boletos em Lote", J, nullptr, "TFrmBoletos_Lote"},
        {69, "Notas Fiscais Emitidas (NF-e)", J, nullptr, "TFrmModNF_Emitidas"},
        {70, "Reajuste de Contratos", J, nullptr, "TFrmReaj_Contratos"},
        {75, "Administração Operacional", Tipo::Pacote},
        {80, "Controle de Convocações", J, nullptr, "TFrmPrinc_Convocacao"},
        {81, "Relatório Anual", Tipo::Pacote},
        {100, "Anamnese", C, &TDM1::CdsCfg_Anamnese, "TFrmCfg_Anamnese"},
        {101, "Grupos de Perguntas", C, &TDM1::CdsPerg_Grupos, "TFrmCadPerg_Grupos"},
        {103, "Perguntas", C, &TDM1::CdsPerg_Anamnese, "TFrmCadPerg_Anamnese"},
        {104, "Materiais Biológicos", C, &TDM1::CdsMat_Biologicos, "TFrmCadPadraoBasico", 104},
        {105, "Fabricantes de Vacinas", C, &TDM1::CdsVac_Fabricantes, "TFrmCadVac_Fabricantes"},
        {106, "Fabricantes de EPIs", C, &TDM1::CdsEPI_Fabricantes, "TFrmCadEPI_Fabricantes"},
        {107, "Tipos de Equipamentos EPIs", C, &TDM1::CdsEPI_Tipos, "TFrmCadPadraoBasico", 107},
        {108, "Agentes", C, &TDM1::CdsAgentes, "TFrmCadAgentes"},
        {109, "Enquadramentos Legais", C, &TDM1::CdsEnq_Legais, "TFrmCadEnq_Legais"},
        {110, "Fontes Geradoras", C, &TDM1::CdsFon_Geradoras, "TFrmCadPadrao", 110},
        {111, "Meios de Propagação", C, &TDM1::CdsMei_Propagacao, "TFrmCadPadrao", 111},
        {112, "Vias de Penetração", C, &TDM1::CdsVia_Penetracao, "TFrmCadPadrao", 112},
        {113, "Possíveis Danos à Saúde", C, &TDM1::CdsPos_DanSaude, "TFrmCadPadrao", 113},
        {114, "Conclusões de Laudos", C, &TDM1::CdsCon_Laudos, "TFrmCadPadrao", 114},
        {115, "Recomendações Médicas", C, &TDM1::CdsRec_Medicas, "TFrmCadPadrao", 115},
        pessoas(116, "Contatos", &TDM1::CdsContatos, "TFrmCadContatos",
                {"Contato", 2, V::IdPessoa, D::SeDigitadoObrig}),
        pessoas(117, "Profissionais Técnicos", &TDM1::CdsProfissionais, "TFrmCadProfissionais",
                {"Profissional", 4, V::IdPessoa, D::SeDigitadoObrig}),
        {118, "Bancos", C, &TDM1::CdsBancos, "TFrmCadBancos"},
        {120, "Regiões", C, &TDM1::CdsRegioes, "TFrmCadPadraoBasico", 120},
        {121, "Categorias de Produtos", C, &TDM1::CdsCtg_Produtos, "TFrmCadCtg_Produtos"},
        {122, "Mídias de Propaganda", C, &TDM1::CdsMidias, "TFrmCadPadraoBasico", 122},
        {123, "Motivos de Cancelamento de Contratos", C, &TDM1::CdsMot_CancContr, "TFrmCadPadraoBasico", 123},
        {125, "Grupos Homogêneos de Exposição", C, &TDM1::CdsGHE, "TFrmCadPadraoBasico", 125},
        {126, "Coberturas", C, &TDM1::CdsCoberturas, "TFrmCadPadraoBasico", 126},
        {127, "Estruturas", C, &TDM1::CdsEstruturas, "TFrmCadPadraoBasico", 127},
        {128, "Janelas", C, &TDM1::CdsJanelas, "TFrmCadPadraoBasico", 128},
        {129, "Pisos", C, &TDM1::CdsPisos, "TFrmCadPadraoBasico", 129},
        {130, "Ventilações", C, &TDM1::CdsVentilacoes, "TFrmCadPadraoBasico", 130},
        {131, "Iluminações", C, &TDM1::CdsIluminacoes, "TFrmCadPadraoBasico", 131},
        {132, "Medicamentos", C, &TDM1::CdsMedicamentos, "TFrmCadPadrao", 132},
        {133, "Pareceres de Audiologia", C, &TDM1::CdsPar_Audio, "TFrmCadPadrao", 133},
        {134, "Pareceres de Acuidade Visual", C, &TDM1::CdsPar_AcVisual, "TFrmCadPadrao", 134},
        {135, "Motivos de Afastamento", C, &TDM1::CdsMotAfast, "TFrmCadPadraoBasico", 135},
        {136, "Históricos de Títulos", C, &TDM1::CdsHist_Titulo, "TFrmCadHist_Titulo"},
        {137, "Motivos de Cancelamento de Títulos", C, &TDM1::CdsMot_CancTit, "TFrmCadPadraoBasico", 137},
        {138, "Tipos de Compromisso", C, &TDM1::CdsTipos_Compromisso, "TFrmCadPadraoBasico", 138},
        pessoas(155, "Clientes de Parceiros", &TDM1::CdsPar_Clientes, "TFrmCadCli_Parceiros",
                {"Cli_Parceiro", 8, V::Um, D::Sempre}),
        pessoas(160, "Funcionários", &TDM1::CdsFuncionarios, "TFrmCadFuncionarios",
                {"Funcionario", 7, V::IdPessoa, D::SeDigitadoObrig}),
        pessoas(161, "Funcionários - Cadastro Rápido", &TDM1::CdsFuncionarios, "TFrmCadFuncionarios_Basico",
                {"Funcionario", 7, V::IdPessoa, D::Sempre}),
        pessoas(200, "Empresas - Unidades", &TDM1::CdsEmpresas, "TFrmCadEmpresas", {"Empresa", -1, V::Um, D::Sempre}),
        pessoas(201, "Usuários", &TDM1::CdsUsuarios, "TFrmCadUsuarios",
                {"Usuario", 10, V::Um, D::SeDigitadoObrig}),
        {202, "Perfis de Usuários", C, &TDM1::CdsVemo_Perfis, "TFrmVemo_Perfis"},
        {203, "Configurações Gerais", J, nullptr, "TFrmVemo_Cfg"},
        {204, "Tabela de Códigos de Serviço", C, &TDM1::CdsTab_CodServico, "TFrmCadTabCodServico"},
        {205, "Compromissos", J, nullptr, "TFrmCompromissos"},
        {300, "Funcionários", J, nullptr, "TFrmCadFuncionarios"},
    };
    return tabela;
}

const Modulo* fModulo(qint16 id)
{
    for (const Modulo& m : modulos()) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

// The module's delete refusal.
QString fMsgExclusao(qint16 id)
{
    if (id == 1 || id == 3)
        return fMsgDesativarCadastro();
    if (id == 14)
        return fMsgCadastroBase();
    return fMsgOperacaoNaoPermitida();
}

// Refuses, with the plain message, a form that no subsystem has registered.
void pExigeForm(const Modulo& m, const char* classe)
{
    if (!fFormModuloRegistrado(QString::fromLatin1(classe)))
        MsgBoxAbort(fMsgModuloIndisponivel(m.id));
}

// A field of a module dataset that carries a message to the form. A closed
// dataset that has no field list yet is opened empty first, so that its
// fields exist.
Field* fCampo(ClientDataSet* ds, const char* nome)
{
    const QString campo = QString::fromLatin1(nome);
    if (!ds->FindField(campo) && !ds->Active())
        pAbreVazio(ds);
    return ds->FieldByName(campo);
}

// Edit without the edit-rights check: the data module's before-edit handler
// checks only while the dataset's Tag is positive.
void pEditaSemDireito(ClientDataSet* ds, int tagModulo)
{
    ds->SetTag(0);
    try {
        ds->Edit();
    } catch (...) {
        ds->SetTag(tagModulo);
        throw;
    }
    ds->SetTag(tagModulo);
}

// Creates the registered form, writes its label Tags, shows it modally and
// releases it (also when the show or the preparation fails). Returns the
// modal result.
int fMostraForm(const Modulo& m, const char* classe)
{
    std::unique_ptr<FormBase> form = fCriaFormModulo(QString::fromLatin1(classe));
    if (!form)
        MsgBoxAbort(fMsgModuloIndisponivel(m.id));
    if (m.lbID != 0) {
        if (QObject* lb = form->findChild<QObject*>(QStringLiteral("LbID")))
            SetTag(lb, m.lbID);
    }
    if (m.id == 64) {
        if (QObject* lb = form->findChild<QObject*>(QStringLiteral("LbModulo")))
            SetTag(lb, 1);
    }
    return ShowModal(form.get());
}

int fInteiro(ClientDataSet* ds, const char* campo)
{
    return ds->FieldByName(QString::fromLatin1(campo))->AsInteger();
}

// The steps of an employee found by the pre-check (modules 160 and 161).
void pFuncionarioEncontrado(TDM1& dm)
{
    ClientDataSet* funcionarios = dm.CdsFuncionarios;
    ClientDataSet* vinculos = dm.CdsCli_Funcionarios;
    const int idPessoa = fInteiro(funcionarios, "ID_Pessoa");
    if (fInteiro(funcionarios, "Funcionario") == 0) {
        funcionarios->Edit();
    } else {
        vinculos->SetTag(1);
        if (vinculos->Active() && vinculos->Locate(QStringLiteral("ID_Funcionario"), idPessoa)) {
            vinculos->SetTag(0);
        } else {
            pExecFuncionario(vinculos, mainWindowState().LbPesquisarPor.Tag, idPessoa, 0);
            if (vinculos->IsEmpty()) {
                pEditaSemDireito(funcionarios, 160);
                vinculos->SetTag(0);
            }
        }
    }
    funcionarios->FieldByName(QStringLiteral("Funcionario"))->SetTag(idPessoa);
}

// Include on a people module: rights, the person pre-check, then the found
// person takes the role or a new row is appended.
void pIncluiPessoa(TDM1& dm, const Modulo& m)
{
    ClientDataSet* ds = dm.*m.cds;
    const Pessoa& p = m.pessoa;
    if (m.id == 201) {
        if (dm.CdsUsuConn->FieldByName(QStringLiteral("Tipo_Usuario"))->AsInteger() != 1)
            MsgBoxAbort(fMsgSemPermissao());
    } else {
        fPermissao(1, qint16(ds->Tag()), 0, nivModulo, opIncluir, true, true);
    }
    Field* papel = fCampo(ds, p.papel);
    papel->SetTag(0);

    auto validaNovo = std::make_unique<TFrmCadValidaNovo>();
    if (p.tipoPreCadastro >= 0)
        SetTag(validaNovo.get(), p.tipoPreCadastro);
    if (ShowModal(validaNovo.get()) != mrOk)
        Abort();

    if (validaNovo->CdsPessoa->Tag() != 0) {
        // The pre-check loaded the person's rows into the module dataset.
        ClientDataSet* destino = validaNovo->fDataSetDestino();
        if (m.id == 160 || m.id == 161) {
            pFuncionarioEncontrado(dm);
        } else {
            Field* papelDestino = destino->FieldByName(QString::fromLatin1(p.papel));
            if (papelDestino->AsInteger() == 0) {
                pEditaSemDireito(destino, destino->Tag());
                if (p.valor == ValorPapel::Um)
                    papelDestino->SetTag(1);
            }
            if (p.valor == ValorPapel::IdPessoa)
                papelDestino->SetTag(fInteiro(destino, "ID_Pessoa"));
        }
    } else {
        const QString documento = validaNovo->MaskEdNro_Docto->Text();
        const QString cep = validaNovo->MaskEdCEP->Text();
        pAbreVazio(ds);
        ds->Append();
        ds->FieldByName(QStringLiteral("Tipo_Pessoa"))->SetAsInteger(fItemIndex(validaNovo->GboxTipoPessoa));
        switch (p.documento) {
        case Documento::Sempre:
            ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(documento);
            break;
        case Documento::SeDigitado:
            if (!documento.isEmpty())
                ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(documento);
            break;
        case Documento::SeDigitadoObrig:
            if (!documento.isEmpty())
                ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(documento);
            ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->SetAsInteger(documento.isEmpty() ? 1 : 0);
            break;
        }
        if (!cep.isEmpty())
            ds->FieldByName(QStringLiteral("Cep"))->SetAsString(cep);
    }
}

// Module 17, include: the chooser decides between a service and a package.
void pIncluiProduto(TDM1& dm, const Modulo& m)
{
    auto escolha = fCriaFormModulo(QString::fromLatin1(m.classe));
    if (!escolha)
        MsgBoxAbort(fMsgModuloIndisponivel(m.id));
    if (ShowModal(escolha.get()) == mrCancel)
        Abort();
    const int item = fItemIndex(escolha->findChild<QWidget*>(QStringLiteral("GboxTipoCadastro")));
    const int tipo = item == 0 ? 2 : 4;
    pExigeForm(m, tipo == 2 ? "TFrmCadProdutos" : "TFrmCadPacotes");
    pAbreVazio(dm.CdsProdutos);
    dm.CdsProdutos->Append();
    dm.CdsProdutos->FieldByName(QStringLiteral("Tipo_Produto"))->SetAsInteger(tipo);
}

void pProdutos(TDM1& dm, const Modulo& m, qint16 iAcao)
{
    if (iAcao == acExcluir)
        MsgBoxAbort(fMsgOperacaoNaoPermitida());
    if (iAcao == acIncluir)
        pIncluiProduto(dm, m);
    ClientDataSet* produtos = dm.CdsProdutos;
    const Field* tipo = produtos->FindField(QStringLiteral("Tipo_Produto"));
    const bool linha = produtos->Active() && (produtos->IsEditing() || !produtos->IsEmpty());
    const int valor = tipo && linha ? tipo->AsInteger() : -1;
    if (valor == 2 || valor == 4) {
        const char* classe = valor == 2 ? "TFrmCadProdutos" : "TFrmCadPacotes";
        pExigeForm(m, classe);
        fMostraForm(m, classe);
    }
}

void pPacote(TDM1& dm, qint16 id)
{
    const QString empresa = QString::number(fInteiro(dm.CdsEmpConn, "ID_Empresa"));
    if (id == 75) {
        pExecutaPacote(QStringLiteral("tool_operations_admin.bpl"), QStringLiteral("TFrmPrinc_AdmOpe"), QString(),
                       empresa + u';', mpPreview, 0);
    } else {
        pExecutaPacote(QStringLiteral("rpt_annual_report.bpl"), QStringLiteral("TFrmPrinc_RelAnual"), QString(),
                       empresa + QStringLiteral(";0;"), mpPreview, 0);
    }
}

} // namespace

QString fMsgOperacaoNaoPermitida()
{
    return QStringLiteral("Não é possível efetuar esta operação. Para mais informações, consulte o Supervisor Vemo® "
                          "ou o Suporte Técnico.");
}

QString fMsgDesativarCadastro()
{
    return QStringLiteral("Exclusão não permitida. Voce deve desativar o cadastro.");
}

QString fNomeModulo(qint16 iModulo)
{
    const Modulo* m = fModulo(iModulo);
    return m ? QString::fromUtf8(m->nome) : QString();
}

QString fMsgModuloIndisponivel(qint16 iModulo)
{
    const Modulo* m = fModulo(iModulo);
    const bool janela = m && (m->tipo == Tipo::Janela || m->tipo == Tipo::Pacote);
    return (janela ? QStringLiteral("A tela \"%1\" ainda não está disponível nesta versão.")
                   : QStringLiteral("O cadastro \"%1\" ainda não está disponível nesta versão."))
        .arg(fNomeModulo(iModulo));
}

void RegistraFormModulo(const QString& sClasse, CriaFormModulo cria)
{
    registro().insert(sClasse.toLower(), std::move(cria));
}

void RemoveFormModulo(const QString& sClasse)
{
    registro().remove(sClasse.toLower());
}

bool fFormModuloRegistrado(const QString& sClasse)
{
    return registro().contains(sClasse.toLower());
}

std::unique_ptr<FormBase> fCriaFormModulo(const QString& sClasse)
{
    const auto it = registro().constFind(sClasse.toLower());
    if (it == registro().constEnd())
        return nullptr;
    return std::unique_ptr<FormBase>((*it)());
}

void pManutencaoModulo(qint16 iModulo, qint16 iAcao)
{
    const Modulo* modulo = fModulo(iModulo);
    if (!modulo)
        return;
    const Modulo& m = *modulo;
    TDM1& dm = *DM1;

    // The measures' kind is told to the form whatever the action, once the
    // dataset has its fields (a registered field list is given to it first).
    if (m.id == 12 || m.id == 13) {
        pCamposModulo(dm.CdsMed_Controle);
        if (Field* f = dm.CdsMed_Controle->FindField(QStringLiteral("Tipo_Medida")))
            f->SetTag(m.id == 12 ? 0 : 1);
    }

    switch (m.tipo) {
    case Tipo::Base:
        MsgBoxAbort(fMsgCadastroBase());
    case Tipo::Riscos:
        if (iAcao != acEditar)
            MsgBoxAbort(fMsgCadastroBase());
        pExigeForm(m, m.classe);
        fMostraForm(m, m.classe);
        return;
    case Tipo::Janela:
        pExigeForm(m, m.classe);
        fMostraForm(m, m.classe);
        return;
    case Tipo::Pacote:
        pPacote(dm, m.id);
        return;
    case Tipo::Produtos:
        pProdutos(dm, m, iAcao);
        return;
    case Tipo::Catalogo:
    case Tipo::Pessoas:
        break;
    }

    if (iAcao == acExcluir)
        MsgBoxAbort(fMsgExclusao(m.id));
    pExigeForm(m, m.classe);
    ClientDataSet* ds = dm.*m.cds;
    pCamposModulo(ds);
    if (iAcao == acIncluir) {
        if (m.tipo == Tipo::Pessoas) {
            pIncluiPessoa(dm, m);
        } else {
            if (m.id == 4 || m.id == 5)
                fCampo(ds, "Tipo_Produto")->SetTag(m.id == 4 ? 0 : 1);
            pAbreVazio(ds);
            ds->Append();
        }
    } else if (iAcao == acEditar && (m.id == 160 || m.id == 161)) {
        const int idFuncionario = fInteiro(dm.CdsCli_Funcionarios, "ID_Funcionario");
        ds->Close();
        if (ds->params().isEmpty())
            ds->FetchParams();
        if (!ds->params().isEmpty())
            ds->params()[0].value = idFuncionario;
        ds->Open();
    }

    const int resultado = fMostraForm(m, m.classe);
    if (m.tipo == Tipo::Pessoas && iAcao == acIncluir && resultado == mrCancel
        && (m.id == 116 || m.id == 117 || m.id == 201)) {
        if (Field* papel = ds->FindField(QString::fromLatin1(m.pessoa.papel)))
            papel->SetTag(0);
    }
}

} // namespace vemo
