// The reception desk as a receptionist goes (a user given only the ticks a
// supervisor makes in the rights editor window), on a new installation whose
// supervisor first registers through their windows the attendance unit's
// doctor, the own client with its work environment, position and admitted
// employee, and a partner with its client and that client's environment,
// position and employee. From the main window at 1366x768: at "Recepção" a
// periodic exam opened for an own client's employee (his occupation shown)
// and an admission exam for a partner's client's employee (the place
// chosen), both on today's list, each attendance record opening with no
// refusal; the status filter; a row opened in the attendance record;
// yesterday's list offers no "Novo Atendimento"; from "Editar Funcionário"
// the employee's registration sheet and record envelope previewed and
// printed to PDF, the PDF read back.
// VEMO_CAPTURAS: a folder for the pictures (subfolder 71).

#include "PercursoInstalacaoSupport.h"
#include "../startup/StartupTestSupport.h"
#include "../config/PercursoDireitosSupport.h"
#include "../employees/NovoFuncionarioSupport.h"

#include "clients/UCadCli_Parceiros.h"
#include "clients/UCadParceiros.h"
#include "clinic/UNovoAtend_Recepcao.h"
#include "clinic/URecepcao.h"
#include "core/UPesquisa.h"
#include "employees/UCadFuncionarios.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSupervisor = 973503;
const QString kSenha = QStringLiteral("B4lc4o");
const QString kCNPJParceiro = QStringLiteral("71407140000127");
const QString kCNPJClienteParceiro = QStringLiteral("71507150000134");
// The provider's contract at the suite's gateway.
const QString kContratoGateway = QStringLiteral("45723174000110");

class PercursoRecepcao : public PercursoInstalacao {
protected:
    PercursoRecepcao()
        : PercursoInstalacao("71", QStringLiteral("rita71"), kSenha, QStringLiteral("Tecelagem Serra Azul"))
    {
    }

    static void SetUpTestSuite()
    {
        PercursoInstalacao::SetUpTestSuite();
        GatewayServer::shared().cliente(kContratoGateway, QStringLiteral("Prestadora"), {QStringLiteral("127.0.0.1:1")});
    }

    void SetUp() override
    {
        PercursoInstalacao::SetUp();
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kSupervisor, QStringLiteral("Sueli Supervisora"), QStringLiteral("sueli71"), kSenha);
    }

    // The partner and its client as the supervisor registers them from the
    // main window's "Parceiros": the partner included in its window, then
    // from the partner's clients' page the client by its CNPJ, in the
    // client's record its work environment and position, and its employee,
    // without admission.
    void registraParceiro(TFrmPrincipal& frm)
    {
        const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
        const QVariantMap endereco{{"Tipo_End", "R"}, {"Endereco", "Rua das Olarias"}, {"End_Nro", "72"},
                                   {"Bairro", "Centro"},  {"Cod_Municipio", municipio},   {"Cep", "01001000"},
                                   {"UF", "SP"},          {"Fone1", "1134567872"}};
        // The partner's window asks the provider's gateway, that of the
        // connection file, for the company and whether it may be accredited:
        // the installation points at the suite's gateway while she registers it.
        QTemporaryDir instalacao;
        ASSERT_TRUE(instalacao.isValid());
        const QString pasta = instalacao.path() + u'/';
        const QByteArray configuracao = qgetenv("VEMO_SETTINGS_FILE");
        const QString programa = mainWindowState().FrmPrincipal.Hint;
        const QString contrato = mainWindowState().MinhaConta1.Hint;
        const QString host = dm.SQLConnQRTN->HostName();
        const int porta = dm.SQLConnQRTN->Port();
        const auto volta = qScopeGuard([&] {
            dm.SQLConnQRTN->Close();
            dm.SQLConnQRTN->SetHostName(host);
            dm.SQLConnQRTN->SetPort(porta);
            mainWindowState().MinhaConta1.Hint = contrato;
            mainWindowState().FrmPrincipal.Hint = programa;
            if (configuracao.isNull())
                qunsetenv("VEMO_SETTINGS_FILE");
            else
                qputenv("VEMO_SETTINGS_FILE", configuracao);
        });
        qputenv("VEMO_SETTINGS_FILE", QFile::encodeName(pasta + QStringLiteral("VemoQ5.ini")));
        chaveNaInstalacao(pasta, GatewayServer::chave(kContratoGateway));
        arquivoConexao(pasta, GatewayServer::shared().gatewayPort(), kContratoGateway);
        mainWindowState().FrmPrincipal.Hint = pasta;
        mainWindowState().MinhaConta1.Hint = kContratoGateway;
        dm.SQLConnQRTN->SetHostName(QStringLiteral("127.0.0.1"));
        dm.SQLConnQRTN->SetPort(GatewayServer::shared().gatewayPort());

        // "Parceiros" › Incluir: a provider of services only (not accredited).
        fEscolheEntrada(frm, frm.LvCadastro, QStringLiteral("Parceiros"));
        bool parceiroVisto = false;
        {
            ModalScope modal([&](QDialog* d) {
                auto* p = dynamic_cast<TFrmCadParceiros*>(d);
                if (!p)
                    return fPreCadastro(kCNPJParceiro, 1)(d);
                parceiroVisto = true;
                fPreencheCampos(p->Cadastro(), endereco);
                fPreencheCampos(p->Cadastro(), {{"Nome", "Clínica Parceira Sul"}, {"Fantasia", "Parceira Sul"},
                                                {"IE_RG", "110042490114"}});
                EXPECT_TRUE(p->DBCkbCredenciada->isEnabled()) << "the gateway of the connection file";
                p->DBCkbCredenciada->click();
                EXPECT_FALSE(p->Marcados().credenciado);
                EXPECT_TRUE(p->Marcados().prestador);
                fConfirmaJanela(log, p, p->BtnOk);
                return p->result();
            });
            Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
        }
        ASSERT_TRUE(parceiroVisto) << log.texts().join(u'|').toStdString();
        ASSERT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', P.Nome, P.Parceiro, C.Credenciada, C.Prestadora)"
                                          " FROM Pessoas P JOIN Parc_Cfg C ON C.ID_Parceiro = P.ID_Pessoa"
                                          " WHERE P.Nro_Docto = '%1'")
                               .arg(kCNPJParceiro))
                      .toString(),
                  QStringLiteral("Clínica Parceira Sul|1|1|0"))
            << log.texts().join(u'|').toStdString();
        m_parceiro = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJParceiro)).toInt();
        frm.EdTextoPesquisa->setText(QStringLiteral("Clínica Parceira Sul"));
        Guard([&] { frm.BtnPesquisaClick(); });
        ASSERT_EQ(dm.CdsParceiros->RecordCount(), 1);
        bool clienteVisto = false, fichaVista = false;
        NovoFuncionarioVisto funcionario;
        {
            ModalScope modal([&](QDialog* d) {
                auto* p = dynamic_cast<TFrmCadParceiros*>(d);
                if (!p)
                    return int(mrCancel);
                p->PgcParceiro->setCurrentWidget(p->TbsPrestClientes);
                {
                    ModalScope novo([&](QDialog* e) {
                        auto* f = dynamic_cast<TFrmCadCli_Parceiros*>(e);
                        if (!f)
                            return fPreCadastro(kCNPJClienteParceiro, 1)(e);
                        clienteVisto = true;
                        fPreencheCampos(f->Cadastro(), endereco);
                        fPreencheCampos(f->Cadastro(), {{"Nome", "Olaria do Parceiro"}, {"Fantasia", "Olaria"}});
                        fConfirmaJanela(log, f, f->BtnOk);
                        return f->result();
                    });
                    p->BtnInCliente->click();
                }
                p->Clientes.EdTexto->setText(QStringLiteral("Olaria"));
                Q_EMIT p->Clientes.EdTexto->returnPressed();
                EXPECT_EQ(dm.CdsPar_Clientes->RecordCount(), 1) << log.texts().join(u'|').toStdString();
                {
                    ModalScope edita([&](QDialog* e) {
                        auto* f = dynamic_cast<TFrmCadCli_Parceiros*>(e);
                        if (!f)
                            return int(mrCancel);
                        fichaVista = true;
                        fAmbienteECargoNasListas(log, f->Ambientes, f->Cargos, QStringLiteral("Olaria"),
                                                 QStringLiteral("AMB-O"), QStringLiteral("Oleiro"),
                                                 QStringLiteral("CG-O"));
                        {
                            ModalScope novo(fNovoFuncionarioResposta(
                                log, {{}, QStringLiteral("Nei Oleiro"), {}, QDate(1987, 9, 14), QStringLiteral("12")},
                                funcionario));
                            f->PgcCli_Parceiros->setCurrentWidget(f->Funcionarios.Pagina);
                            f->Funcionarios.BtnIncluir->click();
                        }
                        fConfirmaJanela(log, f, f->BtnOk);
                        return f->result();
                    });
                    p->BtnEdCliente->click();
                }
                p->BtnCancelar->click();
                return p->result();
            });
            Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
        }
        ASSERT_TRUE(clienteVisto && fichaVista) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(funcionario.ficha && funcionario.fechada) << log.texts().join(u'|').toStdString();
        m_clienteParceiro =
            valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJClienteParceiro))
                .toInt();
        ASSERT_GT(m_clienteParceiro, 0) << log.texts().join(u'|').toStdString();
        m_funcParceiro = valorSql(QStringLiteral("SELECT ID_Funcionario FROM Cli_Funcionarios WHERE ID_Cliente = %1"
                                                 " AND Cod_Funcionario = 12")
                                      .arg(m_clienteParceiro))
                             .toInt();
        ASSERT_GT(m_funcParceiro, 0) << log.texts().join(u'|').toStdString();
    }

    int m_clienteParceiro = 0;
    int m_parceiro = 0;
    int m_funcParceiro = 0;

    static QList<int> funcionarios(ClientDataSet* ds)
    {
        QList<int> r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(QStringLiteral("ID_Funcionario"))->AsInteger();
        ds->First();
        return r;
    }

};

TEST_F(PercursoRecepcao, TwoAttendancesOpenedAtTheDeskFilteredOpenedAndTheEmployeesPrints)
{
    // The supervisor registers the client and gives the receptionist her
    // ticks in the editor window.
    {
        RespostaLogin sueli{QStringLiteral("sueli71"), kSenha};
        auto sup = fIniciaPrograma(sueli);
        registraMedica(*sup, {QStringLiteral("71407140299"), QStringLiteral("Dra. Lúcia Balcão"), QStringLiteral("lucia71"),
                              kSenha, QStringLiteral("71071"), QStringLiteral("SP")});
        if (HasFatalFailure())
            return;
        // The receptionist: a user registered in "Usuários" who logs in to
        // the provider company; her ticks come last.
        registraUsuario(*sup, {QStringLiteral("71407140370"), QStringLiteral("Rita Recepcionista"), QStringLiteral("rita71"),
                               kSenha},
                        true, "00a-recepcionista-empresas-logon");
        if (HasFatalFailure())
            return;
        registraEmpresa(*sup);
        if (HasFatalFailure())
            return;
        registraClienteContrato(*sup);
        if (HasFatalFailure())
            return;
        registraParceiro(*sup);
        if (HasFatalFailure())
            return;
        direitosRecepcionista(*sup, QStringLiteral("Rita Recepcionista"));
        if (HasFatalFailure())
            return;
        sup.reset();
        pLogoutServidor();
    }
    const int funcionario = m_idFuncionario;
    const int clienteParceiro = m_clienteParceiro;
    const int funcParceiro = m_funcParceiro;
    auto frm = inicia();
    frm->resize(1366, 768);
    frm->show();
    captura(frm.get(), "71", "00-principal");
    bool visto = false;
    int abertos = 0, registros = 0;
    QString fichaPdf, envelopePdf;
    QStringList titulos;
    ModalScope modal([&](QDialog* d) {
        auto* r = dynamic_cast<TFrmRecepcao*>(d);
        if (!r)
            return int(mrCancel);
        visto = true;
        r->show();
        EXPECT_LE(r->width(), 1366);
        EXPECT_LE(r->height(), 768);
        EXPECT_TRUE(r->Lista()->IsEmpty()) << "nobody yet today";

        // The attendance record the desk opens after each new attendance.
        const auto registro = [&](QDialog* d2, const char* nome) {
            auto* a = dynamic_cast<TFrmAtendimentos*>(d2);
            if (!a)
                return false;
            ++registros;
            a->show();
            // It opened with no refusal: the tabs she may not see load nothing.
            EXPECT_TRUE(fRecusasDireito(log).isEmpty()) << log.texts().join(u'|').toStdString();
            captura(a, "71", nome);
            return true;
        };

        // A periodic exam for the own client's admitted employee: his
        // occupation is shown and the periodic checked.
        abertos += novoPeriodicoNaRecepcao(
            *r,
            [&](TFrmAtendimentos& a) {
                registro(&a, "03-registro-periodico");
                return int(mrCancel);
            },
            "02-novo-periodico");
        // An admission exam for the partner's client's employee: the place chosen.
        {
            ModalScope novo([&](QDialog* d2) {
                if (registro(d2, "05-registro-admissional"))
                    return int(mrCancel);
                auto* n = dynamic_cast<TFrmNovoAtend_Recepcao*>(d2);
                if (!n)
                    return int(mrCancel);
                n->show();
                EXPECT_EQ(n->EdNome_Empresa->text(), QStringLiteral("Tecelagem Serra Azul")) << "the company remembered";
                n->RBtnParceiro->click();
                EXPECT_TRUE(n->EdNome_Empresa->text().isEmpty());
                digitaConfirma(n->EdID_Cliente, QString::number(clienteParceiro));
                digitaConfirma(n->EdCod_Funcionario, QStringLiteral("12"));
                EXPECT_EQ(n->LbTipo_Atendimento->text(), QStringLiteral("Atendimento Parceiro: Clínica Parceira Sul"));
                n->RBtnAdmissional->click();
                escolhe(n->DBLkpCmbLotacoes, QStringLiteral("Olaria (AMB-O)"));
                escolhe(n->DBLkpCmbCargos, QStringLiteral("Oleiro (CG-O)"));
                captura(n, "71", "04-novo-admissional");
                n->BtnOk->click();
                abertos += n->result() == 1;
                return n->result();
            });
            r->BtnNovoAtendimento->click();
        }
        EXPECT_EQ(abertos, 2) << log.texts().join(u'|').toStdString();
        ClientDataSet* l = r->Lista();
        EXPECT_EQ(funcionarios(l), (QList<int>{funcionario, funcParceiro}));
        captura(r, "71", "06-lista-do-dia");

        // The status filter: both open, none released.
        const struct {
            int status;
            QList<int> esperados;
        } filtros[] = {{1, {funcionario, funcParceiro}}, {2, {}}, {0, {funcionario, funcParceiro}}};
        for (const auto& f : filtros) {
            r->CmbEStatus->setCurrentIndex(f.status);
            r->CmbEStatusChange();
            EXPECT_EQ(funcionarios(l), f.esperados) << f.status;
        }

        // A row opened: the partner's admission exam, its detail.
        EXPECT_TRUE(l->Locate(QStringLiteral("ID_Funcionario"), funcParceiro));
        EXPECT_EQ(r->EdTipoExame->text(), QStringLiteral("Admissional"));
        EXPECT_EQ(r->EdEmpresa->text(), QStringLiteral("Olaria do Parceiro"));
        EXPECT_EQ(r->EdAmbiente->text(), QStringLiteral("Olaria (AMB-O)"));
        bool aberto = false;
        {
            ModalScope abre([&](QDialog* d2) {
                auto* a = dynamic_cast<TFrmAtendimentos*>(d2);
                if (!a)
                    return int(mrCancel);
                aberto = true;
                EXPECT_EQ(fInteiroCampo(a->Atendimento(), "ID_Funcionario"), funcParceiro);
                EXPECT_EQ(a->EdNome_Empresa->text(), QStringLiteral("Olaria do Parceiro"));
                return int(mrCancel);
            });
            Q_EMIT r->DBGridGrade->dblClicked();
        }
        EXPECT_TRUE(aberto);

        // Yesterday: no new attendance.
        r->MonthCalendar1Click(r->Hoje().addDays(-1));
        EXPECT_FALSE(r->BtnNovoAtendimento->isEnabled());
        captura(r, "71", "07-ontem");
        r->MonthCalendar1Click(r->Hoje());
        EXPECT_TRUE(r->BtnNovoAtendimento->isEnabled());

        // The own client's employee's record: the registration sheet and the
        // record envelope printed.
        EXPECT_TRUE(l->Locate(QStringLiteral("ID_Funcionario"), funcionario));
        bool ficha = false;
        {
            ModalScope cadastro([&](QDialog* d2) {
                auto* func = dynamic_cast<TFrmCadFuncionarios*>(d2);
                if (!func)
                    return int(mrCancel);
                ficha = true;
                func->PgcFuncionario->setCurrentWidget(func->TabShtImpressoes);
                log.clear();
                for (const auto& [botao, nome, pdf] :
                     {std::tuple{"BtnFicha_Cadastral", "08-ficha-cadastral", &fichaPdf},
                      std::tuple{"BtnEnv_Prontuario", "09-envelope", &envelopePdf}}) {
                    const ImpressaoVista v =
                        imprimeBotao(func->findChild<QPushButton*>(QString::fromLatin1(botao)), nome);
                    EXPECT_TRUE(v.mensagens.isEmpty()) << v.mensagens.join(u'|').toStdString();
                    titulos << v.titulos;
                    *pdf = v.pdf;
                }
                func->BtnCancelar->click();
                return func->result();
            });
            Q_EMIT r->LbEdFuncionario->linkActivated(QStringLiteral("#"));
        }
        EXPECT_TRUE(ficha) << log.texts().join(u'|').toStdString();
        r->close();
        return r->result();
    });
    fEscolheEntrada(*frm, frm->LvAtendimento, QStringLiteral("Recepção"));
    ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(registros, 2);

    // As stored: the own client's contract periodic exam and the partner's
    // admission, both from the desk at the logged company.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(concat_ws(':', ID_Funcionario, Tipo_Exame, Atendimento,"
                                      " ID_Prestadora, Orig_Registro, ID_UnidAtend), ',' ORDER BY ID_Funcionario)"
                                      " FROM Atendimentos WHERE ID_Funcionario IN (%1, %2)")
                           .arg(funcionario)
                           .arg(funcParceiro))
                  .toString(),
              QStringLiteral("%1:3:0:0:1,%2:2:2:%3:0:1").arg(funcionario).arg(funcParceiro).arg(m_parceiro));

    // The prints, read back from their PDFs.
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Vemo® q5 - Ficha Cadastral"),
                                    QStringLiteral("Vemo® q5 - Envelope de Prontuário")}));
    for (const char* t : {"FICHA CADASTRAL", "Marta Tecelã", "Tecelagem", "Tecelão", "529.982.247-25"})
        EXPECT_TRUE(fichaPdf.contains(QString::fromUtf8(t))) << t << "\n" << fichaPdf.toStdString();
    for (const char* t : {"PRONTUÁRIO MÉDICO", "Marta Tecelã", "Tecelagem", "Tecelão", "Tecelagem Serra Azul",
                          "11.222.333/0001-81"})
        EXPECT_TRUE(envelopePdf.contains(QString::fromUtf8(t))) << t << "\n" << envelopePdf.toStdString();
}

} // namespace
