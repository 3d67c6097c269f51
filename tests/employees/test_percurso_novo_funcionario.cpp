// A new employee with his admission saved by a user who may include and
// change employees but not delete them, on a new installation: its first
// supervisor registers through their windows the client company by its CNPJ
// with its work environment and position, and the clerk as a user in
// "Usuários" with his logon company, and ticks his rights in the rights
// editor window. The clerk logs in as himself, includes the employee from
// the client's list of employees with his admission and first occupation,
// and the employee record's Confirmar saves and closes it: nothing he did
// deletes, so nothing asks him the delete right.
// VEMO_CAPTURAS: a folder for the pictures (subfolder 94).

#include "NovoFuncionarioSupport.h"
#include "PercursoAdmissaoSupport.h"
#include "../clients/PercursoClienteSupport.h"
#include "../config/NovoUsuarioSupport.h"
#include "../config/PercursoDireitosSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "config/UCadUsuarios.h"
#include "employees/Funcionarios.h"
#include "employees/UCadFunc_Admissoes.h"
#include "employees/UCadFuncionarios.h"

#include "platform/ui/DBGrid.h"

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSupervisor = 974001;
const QString kSenhaSupervisor = QStringLiteral("Sup3rv1s");
const QString kSenhaInicial = QStringLiteral("Ini12");
const QString kSenhaCadastro = QStringLiteral("Cadastr0! de funcionarios");
const QString kCNPJ = QStringLiteral("11444777000161");
const QString kCPF = QStringLiteral("11144477735");
const char* const kPasta = "94";

class PercursoNovoFuncionario : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        employees::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // A new installation needs its first supervisor; everything else is
        // made through the windows.
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kSupervisor, QStringLiteral("Sílvia Supervisora"), QStringLiteral("silvia94"), kSenhaSupervisor);
    }

    bool noCliente(TFrmPrincipal& frm, const std::function<void(TFrmCadClientes&, clients::TListasCliente&)>& naFicha)
    {
        return fNaFichaDoCliente(log, frm, QStringLiteral("Metalúrgica Ribeira"), naFicha);
    }

    // The client as the supervisor registers it from the main window: the
    // client by its CNPJ, then in its record its work environment and
    // position.
    void registraCliente(TFrmPrincipal& frm)
    {
        const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
        const QString cnae = valorSql(QStringLiteral("SELECT Cod_CNAE FROM CNAE WHERE Cod_CNAE = '2451200'")).toString();
        ASSERT_FALSE(cnae.isEmpty());
        m_cliente = fRegistraNovoCliente(
            log, frm, kCNPJ,
            {{"Nome", "Metalúrgica Ribeira Ltda"}, {"Fantasia", "Ribeira"}, {"IE_RG", "423456789"}, {"Tipo_End", "R"},
             {"Endereco", "Rua dos Fornos"}, {"End_Nro", "94"}, {"Bairro", "Centro"}, {"Cod_Municipio", municipio},
             {"Cep", "01001000"}, {"UF", "SP"}, {"Fone1", "1134567894"}},
            cnae, kPasta);
        ASSERT_GT(m_cliente, 0) << log.texts().join(u'|').toStdString();

        const bool fichaVista = noCliente(frm, [&](TFrmCadClientes& c, clients::TListasCliente& l) {
            fAmbienteECargoNasListas(log, l.Ambientes, l.Cargos, QStringLiteral("Fundição"), QStringLiteral("AMB-F"),
                                     QStringLiteral("Forneiro"), QStringLiteral("CG-F"));
            fConfirmaJanela(log, &c, c.BtnOk);
        });
        ASSERT_TRUE(fichaVista) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', (SELECT string_agg(Descricao, ',') FROM Cli_Lotacoes"
                                          " WHERE ID_Cliente = %1 AND Tipo_Lotacao = 2), (SELECT string_agg(Descricao, ',')"
                                          " FROM Cli_Cargos WHERE ID_Cliente = %1))")
                               .arg(m_cliente))
                      .toString(),
                  QStringLiteral("Fundição|Forneiro"))
            << log.texts().join(u'|').toStdString();
    }

    // The clerk as the supervisor registers him in "Usuários": a normal user
    // with his login and password, then, in his record found again, the
    // provider company he logs in to.
    void registraCadastrador(TFrmPrincipal& frm)
    {
        fEscolheEntrada(frm, frm.LvConfiguracoes, QStringLiteral("Usuários"));
        bool visto = false;
        {
            ModalScope modal(fNovoUsuarioResposta(log,
                                                  {QStringLiteral("86288366757"), QStringLiteral("Tomás Cadastro"),
                                                   QStringLiteral("tomas94"), kSenhaInicial},
                                                  visto));
            Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
        }
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
        m_cadastrador = valorSql(QStringLiteral("SELECT ID_Usuario FROM Usu_Cfg WHERE Usuario = 'tomas94'")).toInt();
        ASSERT_GT(m_cadastrador, 0) << log.texts().join(u'|').toStdString();

        fAdicionaEmpresaLogon(log, frm, QStringLiteral("Tomás Cadastro"), QStringLiteral("86288366757"));
        if (HasFatalFailure())
            return;
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', P.Usuario, UE.ID_Empresa, UE.Status) FROM Pessoas P"
                                          " JOIN Usu_Empresas UE ON UE.ID_Usuario = P.ID_Pessoa WHERE P.ID_Pessoa = %1")
                               .arg(m_cadastrador))
                      .toString(),
                  QStringLiteral("2|1|0"))
            << log.texts().join(u'|').toStdString();
    }

    int m_cliente = 0;
    int m_cadastrador = 0;
};

TEST_F(PercursoNovoFuncionario, AUserWithoutTheDeleteRightSavesANewEmployeeWithHisAdmission)
{
    // The supervisor registers the client and the clerk, and gives the
    // clerk the employees' register without its delete box.
    {
        RespostaLogin silvia{QStringLiteral("silvia94"), kSenhaSupervisor};
        auto sup = fIniciaPrograma(silvia);
        ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kSupervisor);
        registraCliente(*sup);
        if (HasFatalFailure())
            return;
        registraCadastrador(*sup);
        if (HasFatalFailure())
            return;
        using C = CaixaEditor;
        const QString cad = QStringLiteral("Cadastros");
        const QString funcionarios = QStringLiteral("Funcionários");
        fDireitosNoEditor(*sup, log, QStringLiteral("Tomás Cadastro"),
                          {{cad},
                           {cad, QStringLiteral("Clientes - Empresas"), {}, {C::Consultar}},
                           {cad, funcionarios, {}, {C::Consultar, C::Alterar, C::Incluir}},
                           {cad, funcionarios, QStringLiteral("Registros de Admissões"),
                            {C::Consultar, C::Alterar, C::Incluir}}},
                          kPasta);
        if (HasFatalFailure())
            return;
        sup.reset();
        pLogoutServidor();
    }
    const int cliente = m_cliente;
    const int cadastrador = m_cadastrador;
    const int ambiente = valorSql(QStringLiteral("SELECT ID_Lotacao FROM Cli_Lotacoes WHERE ID_Cliente = %1"
                                                 " AND Tipo_Lotacao = 2")
                                      .arg(cliente))
                             .toInt();
    const int cargo = valorSql(QStringLiteral("SELECT ID_Cargo FROM Cli_Cargos WHERE ID_Cliente = %1").arg(cliente)).toInt();
    ASSERT_TRUE(ambiente > 0 && cargo > 0);

    // The clerk logs in as himself (his first login asks him a password of
    // his own) and includes the employee from the client's list.
    RespostaLogin tomas{QStringLiteral("tomas94"), kSenhaInicial, 1, kSenhaCadastro, kPasta};
    auto frm = fIniciaPrograma(tomas);
    ASSERT_TRUE(dm.CdsUsuConn->Active()) << log.texts().join(u'|').toStdString();
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), cadastrador);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("Tipo_Usuario"))->AsInteger(), 2) << "not a supervisor";
    const QDate admissao = QDate::currentDate().addMonths(-1);
    NovoFuncionarioVisto visto;
    log.clear();
    const bool clienteVisto = noCliente(*frm, [&](TFrmCadClientes& c, clients::TListasCliente& l) {
        {
            ModalScope novo(fNovoFuncionarioResposta(
                log,
                {kCPF, QStringLiteral("Rosa Nova Forneira"), QStringLiteral("12056412545"), QDate(1988, 3, 9), {},
                 admissao, QStringLiteral("M-301"), QStringLiteral("Metalúrgica Ribeira Ltda"),
                 QStringLiteral("Fundição (AMB-F)"), QStringLiteral("Forneiro (CG-F)")},
                visto));
            fEntraPagina(l.Funcionarios.Pagina);
            l.PgcListas->setCurrentWidget(l.Funcionarios.Pagina);
            l.Funcionarios.BtnIncluir->click();
        }
        captura(&c, kPasta, "03-cliente-funcionarios");
        c.BtnCancelar->click();
    });
    ASSERT_TRUE(clienteVisto) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(visto.ficha && visto.admissao && visto.ocupacao) << log.texts().join(u'|').toStdString();
    // Confirmar saved and closed the record: no leave question was needed.
    EXPECT_TRUE(visto.fechada) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(fRecusasDireito(log).isEmpty()) << log.texts().join(u'|').toStdString();

    // As stored: the employee, his link with the client, his admission and
    // its occupation at the environment and position the supervisor made.
    const int id = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCPF)).toInt();
    ASSERT_GT(id, 0) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', CF.Nome_Funcionario, FA.Dta_Admissao, FA.Matricula,"
                                      " FL.ID_Lotacao, FL.ID_Cargo, FA.ID_Ocupacao = FL.ID_Ocupacao)"
                                      " FROM Cli_Funcionarios CF JOIN Func_Admissoes FA ON FA.ID_Funcionario ="
                                      " CF.ID_Funcionario AND FA.ID_Cliente = CF.ID_Cliente"
                                      " JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao"
                                      " WHERE CF.ID_Cliente = %1 AND CF.ID_Funcionario = %2")
                           .arg(cliente)
                           .arg(id))
                  .toString(),
              QStringLiteral("Rosa Nova Forneira|%1|M-301|%2|%3|t")
                  .arg(admissao.toString(Qt::ISODate))
                  .arg(ambiente)
                  .arg(cargo));
    EXPECT_EQ(linhas(QStringLiteral("Func_Obs"), QStringLiteral("ID_Funcionario = %1").arg(id)), 0)
        << "no observation row, none typed";

    // The employee opened again shows his admission.
    int admissoes = -1;
    QString matricula;
    const bool reaberta = fNaFichaDoFuncionario(*frm, QStringLiteral("Rosa"), [&](TFrmCadFuncionarios& f) {
        f.PgcFuncionario->setCurrentWidget(f.TabShtAdmissoes);
        admissoes = f.CdsFunc_Admissoes->RecordCount();
        f.CdsFunc_Admissoes->First();
        matricula = f.CdsFunc_Admissoes->FieldByName(QStringLiteral("Matricula"))->AsString();
        captura(&f, kPasta, "04-funcionario-admissoes");
    });
    EXPECT_TRUE(reaberta) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(admissoes, 1);
    EXPECT_EQ(matricula, QStringLiteral("M-301"));
    EXPECT_TRUE(fRecusasDireito(log).isEmpty()) << log.texts().join(u'|').toStdString();
}

} // namespace
