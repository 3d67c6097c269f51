// Provider companies against a real server: the counters a new company gets
// from the owner data of its first save, the secrets of its rows (sealed at
// rest, never read back in clear), the number of the last service invoice
// saved with the company; and the form's rules without a screen (the
// printed forms of a slot by number, the service-invoice button, the
// collection address).

#include "CadastrosTestSupport.h"
#include "MunicipioTestSupport.h"

#include "config/UCadEmp_NFe.h"
#include "config/UCadEmpresas.h"
#include "platform/data/Empresas.h"
#include "core/UControlesPessoa.h"
#include "core/rules/UTextos.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "core/MainWindowState.h"
#include "core/UFuncoesForm.h"
#include "core/UServerClasses.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QUrl>
#include "platform/data/Errors.h"

using namespace vemo;
using namespace vemo::test;

namespace {

DataPacket pacote(const QList<FieldDef>& campos, std::vector<Row> linhas)
{
    DataPacket p;
    p.fields = campos;
    p.rows = std::move(linhas);
    return p;
}

TEST(ModelosSlot, FormsOfASlotAreKeyedByTheirNumberWhateverTheOrder)
{
    const DataPacket modelos = pacote({FieldDef{"ID_Pack", FieldType::SmallInt}, FieldDef{"ID_Form", FieldType::SmallInt},
                                       FieldDef{"Descricao", FieldType::String, 60}},
                                      {{37, 3, "ASO terceiro"}, {31, 1, "Prontuário"}, {37, 1, "ASO padrão"},
                                       {37, 2, "ASO segundo"}, {32, 2, "Exame físico sem o primeiro"}});
    const DataPacket aso = fModelosSlot(modelos, 37);
    ASSERT_EQ(aso.rows.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(aso.rows[size_t(i)].value(0).toInt(), i + 1);
    EXPECT_EQ(aso.rows[1].value(1).toString(), QStringLiteral("ASO segundo"));
    // A slot with a gap keeps the numbers it has; a slot without rows is empty.
    const DataPacket fisico = fModelosSlot(modelos, 32);
    ASSERT_EQ(fisico.rows.size(), 1u);
    EXPECT_EQ(fisico.rows[0].value(0).toInt(), 2);
    EXPECT_TRUE(fModelosSlot(modelos, 39).rows.empty());
}

TEST_F(CadastrosServidor, EveryDocumentSlotIsShippedWithItsFirstForm)
{
    for (const SlotDocumento& s : fSlotsDocumento()) {
        SCOPED_TRACE(s.sCampo);
        EXPECT_EQ(linhas(QStringLiteral("Pack_Cfg"), QStringLiteral("ID_Pack = %1 AND ID_Form = 1").arg(s.iPack)), 1);
    }
    EXPECT_EQ(fSlotsDocumento().size(), 25);
}

TEST(BotaoNFe, EnabledOnlyForASavedCompanyWithMunicipalityInvoicesAndTheRight)
{
    ClientDataSet ds;
    ds.SetData(pacote({FieldDef{"Cod_Municipio", FieldType::Integer}, FieldDef{"NFe", FieldType::SmallInt}}, {{3550308, 0}}));
    Field* municipio = ds.FieldByName(QStringLiteral("Cod_Municipio"));
    Field* nfe = ds.FieldByName(QStringLiteral("NFe"));
    const struct {
        int modo;
        bool semDireito;
        QVariant municipio;
        QVariant nfe;
        bool habilita;
    } casos[] = {
        {1, false, 3550308, 0, true},  {2, false, 3550308, 0, true},   {0, false, 3550308, 0, false},
        {1, true, 3550308, 0, false},  {1, false, QVariant(), 0, false}, {1, false, 0, 0, false},
        {1, false, 3550308, 1, false}, {1, false, 3550308, QVariant(), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.modo << " " << c.semDireito << " " << c.municipio.toString().toStdString()
                                        << " " << c.nfe.toString().toStdString());
        ds.Edit();
        municipio->SetValue(c.municipio);
        nfe->SetValue(c.nfe);
        ds.Post();
        EXPECT_EQ(fHabilitaNFe(c.modo, c.semDireito, municipio, nfe), c.habilita);
    }
}

TEST(EnderecoCobranca, AnEmptyCollectionAddressTakesTheBillingOneAndAFilledOneStays)
{
    QList<FieldDef> campos;
    for (const char* c : {"Tipo_End", "Endereco", "End_Nro", "Complemento", "Bairro", "Cep", "UF"})
        campos << FieldDef{QString::fromLatin1(c), FieldType::String, 50};
    campos << FieldDef{"Cod_Municipio", FieldType::Integer} << FieldDef{"ID_Regiao", FieldType::SmallInt};
    ClientDataSet empresa;
    empresa.SetData(pacote(campos, {{"R", "Rua Um", "10", "Sala 2", "Centro", "01001000", "SP", 3550308, 4}}));
    const struct {
        const char* campo;
        QVariant valor;
        bool copia;
    } casos[] = {{nullptr, {}, true}, {"Endereco", "Rua Dois", false}, {"Bairro", "Sé", false},
                 {"Cep", "01002000", false}, {"Cod_Municipio", 3304557, false}, {"Complemento", "Fundos", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo ? c.campo : "empty");
        ClientDataSet juridica;
        juridica.SetData(pacote(campos, {{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                          QVariant(), QVariant()}}));
        if (c.campo) {
            juridica.Edit();
            juridica.FieldByName(QString::fromLatin1(c.campo))->SetValue(c.valor);
            juridica.Post();
        }
        EXPECT_EQ(pCopiaEnderecoCobranca(&empresa, &juridica), c.copia);
        if (c.copia) {
            EXPECT_EQ(texto(&juridica, "Endereco"), QStringLiteral("Rua Um"));
            EXPECT_EQ(juridica.FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), 3550308);
            EXPECT_EQ(juridica.FieldByName(QStringLiteral("ID_Regiao"))->AsInteger(), 4);
        } else {
            EXPECT_TRUE(texto(&juridica, "Endereco") != QStringLiteral("Rua Um"));
        }
    }
}

// Rows of a provider of TDMEmpresas, through the suite's connection.
struct Linhas {
    ClientDataSet ds;
    Linhas(TDM1& dm, const char* provedor, int id)
    {
        ds.SetRemoteServer(dm.DMEmpresas);
        ds.SetProviderName(QString::fromLatin1(provedor));
        ds.FetchParams();
        ds.params()[0].value = id;
        ds.Open();
    }
};

void novaEmpresa(int id, const char* cnpj)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Empresa, Status)"
                       " VALUES (%1, 'Empresa %1', 'E%1', 1, '%2', 1, 0)")
            .arg(id)
            .arg(QString::fromLatin1(cnpj)));
}

TEST_F(CadastrosServidor, OwnerDataOfTheFirstSaveStartsTheCompanysInvoiceCounter)
{
    const int id = 9101;
    Linhas empresa(dm, "DspEmpresas", id);
    empresa.ds.Append();
    empresa.ds.FieldByName(QStringLiteral("ID_Pessoa"))->SetAsInteger(id);
    empresa.ds.FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Segunda Prestadora"));
    empresa.ds.FieldByName(QStringLiteral("Empresa"))->SetAsInteger(1);
    empresa.ds.Post();
    Linhas cfg(dm, "DspEmp_Cfg", id);
    cfg.ds.Append();
    cfg.ds.FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(id);
    cfg.ds.Post();
    empresa.ds.BeforeApplyUpdates = [id](ClientDataSet&, QVariant& owner) { owner = QStringLiteral("I%1;").arg(id); };
    ClientDataSet::ApplyUpdatesTogether({&empresa.ds, &cfg.ds});
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = %1 AND Campo = 'Cod_NF'").arg(id)),
              QVariant(0));
    // The settings row took the column defaults of a new company.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_AnamAudio FROM Emp_Cfg WHERE ID_Empresa = %1").arg(id)).toInt(), 3);

    // A command naming a person who is no company is refused, and nothing of
    // its apply is kept.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa) VALUES (9102, 'Pessoa', 0)"));
    Linhas outra(dm, "DspEmpresas", 9102);
    outra.ds.Edit();
    outra.ds.FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Pessoa alterada"));
    outra.ds.Post();
    outra.ds.BeforeApplyUpdates = [](ClientDataSet&, QVariant& owner) { owner = QStringLiteral("I9102;"); };
    EXPECT_ANY_THROW(outra.ds.ApplyUpdates(0));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 9102")).toString(), QStringLiteral("Pessoa"));
    EXPECT_EQ(linhas(QStringLiteral("Nro_Seq"), QStringLiteral("ID_Empresa = 9102")), 0);
}

TEST_F(CadastrosServidor, SecretsAreSealedAtRestAndNeverReadBackInClear)
{
    const int id = 9111;
    novaEmpresa(id, "11222333000181");
    const struct {
        const char* provedor;
        const char* tabela;
        const char* chave;
        const char* campo;
    } casos[] = {{"DspPess_Certs", "Pess_Certs", "ID_Pessoa", "Senha"},
                 {"DspEmp_NFE", "Emp_NFE", "ID_Empresa", "Senha_NFe"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        const QString campo = QString::fromLatin1(c.campo);
        const QString onde = QStringLiteral("%1 = %2").arg(QString::fromLatin1(c.chave)).arg(id);
        {
            Linhas l(dm, c.provedor, id);
            l.ds.Append();
            l.ds.FieldByName(QString::fromLatin1(c.chave))->SetAsInteger(id);
            l.ds.FieldByName(campo)->SetAsString(QStringLiteral("s3gredo-claro"));
            l.ds.Post();
            l.ds.ApplyUpdates(0);
        }
        const QString guardado = valorSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(campo, QString::fromLatin1(c.tabela), onde)).toString();
        EXPECT_TRUE(guardado.startsWith(QStringLiteral("vemo-sb1:"))) << guardado.toStdString();
        EXPECT_FALSE(guardado.contains(QStringLiteral("s3gredo-claro")));
        // Read back: a marker, which written back unchanged keeps the secret.
        {
            Linhas l(dm, c.provedor, id);
            EXPECT_EQ(texto(&l.ds, c.campo), QStringLiteral("********"));
            l.ds.Edit();
            l.ds.FieldByName(campo)->SetAsString(QStringLiteral("********"));
            l.ds.Post();
            l.ds.ApplyUpdates(0);
        }
        EXPECT_EQ(valorSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(campo, QString::fromLatin1(c.tabela), onde)).toString(),
                  guardado);
        // An emptied secret is emptied.
        {
            Linhas l(dm, c.provedor, id);
            l.ds.Edit();
            l.ds.FieldByName(campo)->SetAsString(QString());
            l.ds.Post();
            l.ds.ApplyUpdates(0);
            Linhas relida(dm, c.provedor, id);
            EXPECT_EQ(texto(&relida.ds, c.campo), QString());
        }
    }
    // The server never wrote the clear text to its log.
    EXPECT_FALSE(vemo::testing::TestServer::shared().output().contains(QStringLiteral("s3gredo-claro")));
}

// The counter of the last service invoice, as the company form saves it:
// only the number of the company's own 'Cod_NF' row, a whole number from 0
// to 2147483647, never below the company's last invoice already numbered.
TEST_F(CadastrosServidor, TheInvoiceCounterTakesOnlyAWholeNumberOfItsOwnRow)
{
    const int id = 9121;
    novaEmpresa(id, "11222333000262");
    sql(QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (%1, 'Cod_NF', 7)").arg(id));
    sql(QStringLiteral("INSERT INTO NF (ID_Empresa, ID_Cliente, Cod_NF, Dta_Fatura) VALUES (%1, %1, 5, '2026-01-05')").arg(id));
    const auto numero = [id] {
        return valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = %1 AND Campo = 'Cod_NF'").arg(id))
            .toLongLong();
    };
    const struct {
        const char* nome;
        std::function<void(ClientDataSet&)> muda;
        QString erro; // empty: saved
        qint64 gravado = 2147483647; // the counter once saved
    } casos[] = {
        {"negative", [](ClientDataSet& d) { d.FieldByName(QStringLiteral("ID_Campo"))->SetAsInteger(-1); },
         fMsgNumeroNotaFiscal()},
        {"another counter", [](ClientDataSet& d) { d.FieldByName(QStringLiteral("Campo"))->SetAsString(QStringLiteral("ID_Pessoa")); },
         QStringLiteral("Somente o número da última nota fiscal pode ser alterado aqui.")},
        {"below an invoice given", [](ClientDataSet& d) { d.FieldByName(QStringLiteral("ID_Campo"))->SetAsInteger(4); },
         QStringLiteral("não pode ser menor que 5")},
        {"down to the last invoice given", [](ClientDataSet& d) { d.FieldByName(QStringLiteral("ID_Campo"))->SetAsInteger(5); },
         {}, 5},
        {"largest", [](ClientDataSet& d) { d.FieldByName(QStringLiteral("ID_Campo"))->SetAsInteger(2147483647); }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 antes = numero();
        Linhas nf(dm, "DspNro_NF", id);
        ASSERT_EQ(nf.ds.RecordCount(), 1);
        nf.ds.Edit();
        c.muda(nf.ds);
        nf.ds.Post();
        QString erro;
        try {
            pAplicaJuntos({&nf.ds});
        } catch (const Exception& e) {
            erro = e.message();
        }
        EXPECT_TRUE(c.erro.isEmpty() ? erro.isEmpty() : erro.contains(c.erro)) << erro.toStdString();
        EXPECT_EQ(numero(), c.erro.isEmpty() ? c.gravado : antes);
    }
    // No counter is added or taken away through it.
    Linhas nf(dm, "DspNro_NF", id);
    nf.ds.Delete();
    EXPECT_ANY_THROW(pAplicaJuntos({&nf.ds}));
    EXPECT_EQ(linhas(QStringLiteral("Nro_Seq"), QStringLiteral("ID_Empresa = %1").arg(id)), 1);
}

} // namespace

namespace {

TEST_F(CadastrosServidor, CompanyRowsAndTheInvoiceNumberAnswerToTheRightsOfTheCompanyModule)
{
    const int id = 9131;
    novaEmpresa(id, "11222333000424");
    sql(QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (%1, 'Cod_NF', 3)").arg(id));
    const int usuario = vemo::testing::TestServer::testUserId();
    // The suite's user may reach the configuration menu but not change companies.
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 30, 0)").arg(usuario));
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (%1, 30, 200, 0, 0, 1, 1, 1)")
            .arg(usuario));
    Linhas juridica(dm, "DspPess_Juridica", id);
    juridica.ds.Append();
    juridica.ds.FieldByName(QStringLiteral("ID_Pessoa"))->SetAsInteger(id);
    juridica.ds.Post();
    EXPECT_ANY_THROW(juridica.ds.ApplyUpdates(0));
    Linhas nf(dm, "DspNro_NF", id);
    nf.ds.Edit();
    nf.ds.FieldByName(QStringLiteral("ID_Campo"))->SetAsInteger(10);
    nf.ds.Post();
    EXPECT_ANY_THROW(nf.ds.ApplyUpdates(0));
    sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
    sql(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(usuario));
    EXPECT_EQ(linhas(QStringLiteral("Pess_Juridica"), QStringLiteral("ID_Pessoa = %1").arg(id)), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = %1 AND Campo = 'Cod_NF'").arg(id)).toInt(), 3);
}

} // namespace

namespace {

// The company form over the module dataset as the dispatcher leaves it: on
// the company to edit, or in edit on a person the pre-check found (the Tag
// of its Empresa field 1).
void mostraEmpresa(TDM1& dm, int id, bool pessoaEncontrada, const std::function<void(TFrmCadEmpresas&)>& fn)
{
    ClientDataSet* ds = dm.CdsEmpresas;
    pAbreCadastro(ds, 200, id, QStringLiteral("ID_Pessoa"), false);
    if (pessoaEncontrada) {
        ds->Edit();
        ds->FieldByName(QStringLiteral("Empresa"))->SetTag(1);
    }
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadEmpresas*>(d);
        if (!f)
            return int(mrCancel);
        fn(*f);
        return f->result();
    });
    Guard([&] {
        TFrmCadEmpresas form;
        ShowModal(&form);
    });
}

TEST_F(CadastrosServidor, ExistingPersonBecomesACompanyWithItsDefaultsCountersAndBillingAddressAsCollection)
{
    const int id = 9141;
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, IE_RG, Endereco, End_Nro,"
                       " Bairro, Cep, Cod_Municipio, UF, Fone1, Email, Cliente, Empresa, Status, ID_Usu_Cad) VALUES (%1, 'Cliente"
                       " Antigo', 'Antigo', 1, '11222333000505', 'ISENTO', 'Rua Um', '10', 'Centro', '01001000', 3550308,"
                       " 'SP', '1133334444', 'a@b.com.br', 1, 0, 0, 2)")
            .arg(id));
    mostraEmpresa(dm, id, true, [&](TFrmCadEmpresas& f) {
        EXPECT_EQ(f.Modo(), 2);
        EXPECT_FALSE(f.PgcEmpresas->isTabVisible(f.PgcEmpresas->indexOf(f.TbsESocial)));
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
        f.BtnOk->click();
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Empresa FROM Pessoas WHERE ID_Pessoa = %1").arg(id)).toInt(), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cliente FROM Pessoas WHERE ID_Pessoa = %1").arg(id)).toInt(), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Usu_Cad FROM Pessoas WHERE ID_Pessoa = %1").arg(id)).toInt(), 2)
        << "the person keeps who registered it";
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Atend_Hora_Ini || '/' || ID_FrmASO || '/' || ID_AnamProntuario || '/' ||"
                                      " ID_AnamExFisico || '/' || ID_AnamAudio || '/' || Tipo_PPRA FROM Emp_Cfg"
                                      " WHERE ID_Empresa = %1")
                  .arg(id))
                  .toString(),
              QStringLiteral("800/1/1/2/3/0"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Endereco || '/' || Cod_Municipio || '/' || Tipo_Sociedade FROM"
                                      " Pess_Juridica WHERE ID_Pessoa = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("Rua Um/3550308/2"));
    EXPECT_EQ(linhas(QStringLiteral("Nro_Seq"), QStringLiteral("ID_Empresa = %1 AND Campo = 'Cod_NF'").arg(id)), 1);
    EXPECT_TRUE(mainWindowState().CpgModulos.Hint.isEmpty());

    // Edited again (mode 1): an emptied note takes its row away.
    sql(QStringLiteral("INSERT INTO Pess_Obs (ID_Pessoa, Obs) VALUES (%1, 'Observação antiga')").arg(id));
    mostraEmpresa(dm, id, false, [&](TFrmCadEmpresas& f) {
        EXPECT_EQ(f.Modo(), 1);
        EXPECT_EQ(f.DBMemoObs->toPlainText(), QStringLiteral("Observação antiga"));
        f.CdsPess_Obs->Edit();
        f.CdsPess_Obs->FieldByName(QStringLiteral("Obs"))->SetAsString(QString());
        f.BtnOk->click();
    });
    EXPECT_EQ(linhas(QStringLiteral("Pess_Obs"), QStringLiteral("ID_Pessoa = %1").arg(id)), 0);
    EXPECT_EQ(linhas(QStringLiteral("Pess_Juridica"), QStringLiteral("ID_Pessoa = %1").arg(id)), 1);
}

// The number of the last service invoice is written with the company, in
// its transaction, once every check of "Confirmar" passed: a refused check,
// a refused save or "Cancelar" leave the counter as it was.
TEST_F(CadastrosServidor, TheInvoiceNumberIsSavedOnlyWithTheWholeCompany)
{
    const int id = 9161;
    novaEmpresa(id, "11222333000696");
    sql(QStringLiteral("UPDATE Pessoas SET Email = 'nf@empresa.com.br', Cep = '01001000', IE_RG = 'ISENTO', Endereco = 'Rua',"
                       " End_Nro = '10', Bairro = 'Centro', Cod_Municipio = 3550308, UF = 'SP', Fone1 = '1133334444'"
                       " WHERE ID_Pessoa = %1")
            .arg(id));
    sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (%1)").arg(id));
    sql(QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (%1, 'Cod_NF', 7)").arg(id));
    const auto numero = [id] {
        return valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = %1 AND Campo = 'Cod_NF'").arg(id))
            .toInt();
    };
    const struct {
        const char* nome;
        const char* digitado;
        std::function<void(TFrmCadEmpresas&)> antes; // what else the user did
        bool confirma;
        QString mensagem; // the refusal; empty: saved
    } casos[] = {
        {"not a whole number", "12,5", nullptr, true, fMsgNumeroNotaFiscal()},
        {"a required field emptied",
         "12",
         [](TFrmCadEmpresas& f) { f.Cadastro()->Edit(); f.Cadastro()->FieldByName(QStringLiteral("Fantasia"))->Clear(); },
         true,
         QStringLiteral("Preencha os campos obrigatórios:\n\n- Fantasia")},
        {"the server refuses the company row",
         "12",
         [](TFrmCadEmpresas& f) { f.Cadastro()->Edit(); f.Cadastro()->FieldByName(QStringLiteral("UF"))->SetAsString(QStringLiteral("XX")); },
         true,
         QStringLiteral("A UF \"XX\" não é uma unidade da federação.")},
        {"cancelled", "12", nullptr, false, {}},
        {"saved", "12", nullptr, true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        log.clear();
        mostraEmpresa(dm, id, false, [&](TFrmCadEmpresas& f) {
            f.PgcEmpresas->setCurrentWidget(f.TbsConfiguracoes);
            EXPECT_EQ(f.EdNro_NF->text(), QString::number(numero()));
            f.EdNro_NF->setText(QString::fromLatin1(c.digitado));
            if (c.antes)
                c.antes(f);
            (c.confirma ? f.BtnOk : f.BtnCancelar)->click();
            if (f.isVisible()) {
                log.answer(mbYes);
                f.BtnCancelar->click();
            }
        });
        const bool salvo = c.confirma && c.mensagem.isEmpty();
        EXPECT_EQ(numero(), salvo ? 12 : 7);
        EXPECT_EQ(log.texts().join(u'|').contains(c.mensagem), true) << log.texts().join(u'|').toStdString();
    }
}

TEST_F(CadastrosServidor, CancellingTheIncludeOfAnExistingPersonLeavesItAsItWas)
{
    const int id = 9151;
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Empresa) VALUES (%1,"
                       " 'Outro Cliente', 1, '11222333000686', 1, 0)")
            .arg(id));
    mostraEmpresa(dm, id, true, [&](TFrmCadEmpresas& f) {
        log.answer(mbYes);
        f.BtnCancelar->click();
    });
    EXPECT_FALSE(dm.CdsEmpresas->Active());
    EXPECT_EQ(dm.CdsEmpresas->FieldByName(QStringLiteral("Empresa"))->Tag(), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Empresa FROM Pessoas WHERE ID_Pessoa = %1").arg(id)).toInt(), 0);
    EXPECT_EQ(linhas(QStringLiteral("Emp_Cfg"), QStringLiteral("ID_Empresa = %1").arg(id)), 0);
}

} // namespace

namespace {

TEST_F(CadastrosServidor, NewCompanyTakesItsIdFromThePeopleCounterAndItsChoicesByFormNumber)
{
    // The person counter is ahead of the old company counter: a company id
    // from the latter would fall on a person.
    sql(QStringLiteral("UPDATE Nro_Seq SET ID_Campo = 9200 WHERE ID_Empresa = 0 AND Campo = 'ID_Pessoa'"));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome) VALUES (9160, 'Pessoa com o id')"));
    sql(QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_Empresa', 9159)"
                       " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = 9159"));
    // The ASO slot offers forms 1, 2 and 4, read in any order.
    sql(QStringLiteral("INSERT INTO Pack_Cfg (ID_Pack, ID_Form, Descricao) VALUES (37, 4, 'ASO quatro'), (37, 2, 'ASO dois')"));
    ClientDataSet* ds = dm.CdsEmpresas;
    pAbreCadastro(ds, 200, -1, QStringLiteral("ID_Pessoa"), false);
    ds->Append();
    ds->FieldByName(QStringLiteral("Tipo_Pessoa"))->SetAsInteger(1);
    ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(QStringLiteral("11222333000767"));
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadEmpresas*>(d);
        if (!f)
            return int(mrCancel);
        EXPECT_EQ(f->Modo(), 0);
        const std::pair<const char*, QVariant> valores[] = {
            {"Nome", "Terceira Prestadora"}, {"Fantasia", "Terceira"}, {"IE_RG", "ISENTO"}, {"Endereco", "Rua Dois"},
            {"End_Nro", "20"}, {"Bairro", "Sé"}, {"Cep", "01002000"}, {"Cod_Municipio", 3550308}, {"UF", "SP"},
            {"Fone1", "1144445555"}, {"Email", "c@d.com.br"}};
        for (const auto& [campo, valor] : valores)
            ds->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        f->PgcEmpresas->setCurrentWidget(f->TbsDocumentos);
        const qsizetype aso = [] {
            for (qsizetype i = 0; i < fSlotsDocumento().size(); ++i)
                if (fSlotsDocumento()[i].iPack == 37)
                    return i;
            return qsizetype(-1);
        }();
        DBLookupComboBox* cmb = f->CmbModelos[aso];
        EXPECT_EQ(cmb->count(), 3);
        EXPECT_EQ(cmb->currentText(), QStringLiteral("Atestado de Saúde Ocupacional (ASO) - Padrão"));
        const int quatro = cmb->findText(QStringLiteral("ASO quatro"));
        EXPECT_EQ(quatro, 2);
        cmb->setCurrentIndex(quatro);
        Q_EMIT cmb->activated(quatro);
        f->BtnOk->click();
        return f->result();
    });
    Guard([&] {
        TFrmCadEmpresas form;
        ShowModal(&form);
    });
    const int id = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '11222333000767'")).toInt();
    EXPECT_EQ(id, 9201);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_FrmASO FROM Emp_Cfg WHERE ID_Empresa = %1").arg(id)).toInt(), 4);
    EXPECT_EQ(linhas(QStringLiteral("Nro_Seq"), QStringLiteral("ID_Empresa = %1 AND Campo = 'Cod_NF'").arg(id)), 1);
    sql(QStringLiteral("DELETE FROM Pack_Cfg WHERE ID_Pack = 37 AND ID_Form > 1"));
}

} // namespace

namespace {

TEST_F(CadastrosServidor, ServiceInvoiceSettingsStartWithTheirDefaultsAndFollowTheGenerationKind)
{
    const int id = 9171;
    novaEmpresa(id, "11222333000848");
    pAbreCadastro(dm.CdsEmpresas, 200, id, QStringLiteral("ID_Pessoa"), false);
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadEmp_NFe*>(d);
        if (!f)
            return int(mrCancel);
        EXPECT_EQ(texto(f->CdsEmp_NFE, "Tipo_Geracao"), QStringLiteral("1"));
        EXPECT_EQ(texto(f->CdsEmp_NFE, "Tipo_Arquivo"), QStringLiteral("0"));
        EXPECT_EQ(texto(f->CdsEmp_NFE, "App_NFe"), QStringLiteral("0"));
        EXPECT_EQ(texto(f->CdsEmp_NFE, "Email_Auto"), QStringLiteral("1"));
        // An RPS file: no web service login, the file kind is chosen.
        EXPECT_TRUE(f->DBEdWeb_Service->isReadOnly());
        EXPECT_TRUE(f->DBEdSenha_NFe->isReadOnly());
        EXPECT_TRUE(f->DBRgpTipo_Arquivo->isEnabled());
        f->CdsEmp_NFE->FieldByName(QStringLiteral("Tipo_Geracao"))->SetAsInteger(0);
        EXPECT_FALSE(f->DBEdWeb_Service->isReadOnly());
        EXPECT_FALSE(f->DBEdSenha_NFe->isReadOnly());
        EXPECT_FALSE(f->DBRgpTipo_Arquivo->isEnabled());
        EXPECT_TRUE(f->DBCkbEmail_Auto->isEnabled());
        log.answer(mbYes);
        f->Painel.BtnCancelar->click();
        return f->result();
    });
    Guard([&] {
        TFrmCadEmp_NFe dialogo;
        ShowModal(&dialogo);
    });
    EXPECT_EQ(linhas(QStringLiteral("Emp_NFE"), QStringLiteral("ID_Empresa = %1").arg(id)), 0);
}

} // namespace

namespace {

// Takes the addresses the form hands to the desktop.
class Enderecos : public QObject {
    Q_OBJECT
public:
    QStringList abertos;
    Q_INVOKABLE void abre(const QUrl& url) { abertos << url.toString(); }
};

TEST(ControlesPessoa, PhonesAndDigitEditsTakeDigitsOnlyAndAPhoneIsMaskedWhenLeft)
{
    ClientDataSet ds;
    ds.SetData(pacote({FieldDef{"Fone1", FieldType::String, 11}, FieldDef{"codCNES", FieldType::String, 10}},
                      {{QVariant(), QVariant()}}));
    DataSource fonte(&ds);
    DBEdit fone;
    fone.setDataSource(&fonte);
    fone.setDataField(QStringLiteral("Fone1"));
    DBEdit cnes;
    cnes.setDataSource(&fonte);
    cnes.setDataField(QStringLiteral("codCNES"));
    pLigaFone(&fone);
    pSoDigitos(&cnes);
    auto digita = [](QLineEdit* e, const QString& teclas) {
        for (QChar c : teclas) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(e, &k);
        }
    };
    digita(&cnes, QStringLiteral("12a-3 4"));
    EXPECT_EQ(cnes.text(), QStringLiteral("1234"));
    QKeyEvent volta(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QCoreApplication::sendEvent(&cnes, &volta);
    EXPECT_EQ(cnes.text(), QStringLiteral("123"));

    digita(&fone, QStringLiteral("(11) 98765-4321"));
    EXPECT_EQ(fone.text(), QStringLiteral("11987654321"));
    fone.commit();
    Q_EMIT fone.editingFinished();
    Field* f = ds.FieldByName(QStringLiteral("Fone1"));
    EXPECT_EQ(f->EditMask(), fMaskTelefone(QStringLiteral("11987654321")));
    EXPECT_FALSE(f->EditMask().isEmpty());
    // Entering the phone again shows it without its mask.
    QFocusEvent entra(QEvent::FocusIn);
    QCoreApplication::sendEvent(&fone, &entra);
    EXPECT_TRUE(f->EditMask().isEmpty());
}

// The company's municipality typed by its name and its box left as a user
// leaves it (the company form's own Enter included): one search, the
// municipality and its state chosen, no message.
TEST_F(CadastrosServidor, ACompanysMunicipalityChosenInItsSearchIsNotSearchedAgain)
{
    const int id = 9186;
    novaEmpresa(id, "11222333001315");
    for (const SaidaCodigo sai : {SaidaCodigo::Clique, SaidaCodigo::Tab, SaidaCodigo::Enter}) {
        for (const bool duploClique : {true, false}) {
            SCOPED_TRACE(fNomeSaida(sai, duploClique));
            mostraEmpresa(dm, id, false, [&](TFrmCadEmpresas& f) {
                pEscolheBotucatu(f, f.DBEdCod_Municipio, f.DBEdBairro, f.Cadastro(), sai, duploClique, log);
                EXPECT_EQ(f.LbMunicipio->text(), QStringLiteral("Botucatu"));
            });
        }
    }
}

TEST_F(CadastrosServidor, CompanyFormFillsTheAddressShowsItsFormatsAndServiceCodesAndOpensItsLinks)
{
    // A company the user is not linked to: the register sets a company up
    // before anyone logs in to it.
    const int id = 9181;
    novaEmpresa(id, "11222333000929");
    sql(QStringLiteral("UPDATE Pessoas SET Email = 'contato@empresa.com.br', Cep = '01001000', IE_RG = 'ISENTO',"
                       " End_Nro = '10', Bairro = 'Centro', Cod_Municipio = 3550308, UF = 'SP', Fone1 = '1133334444'"
                       " WHERE ID_Pessoa = %1")
            .arg(id));
    sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa, ID_TabCodServico) VALUES (%1, 984)").arg(id));
    sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                       " VALUES (984, %1, '01.07', 'Suporte técnico', 2), (985, %1, '04.01', 'Medicina', 5),"
                       " (986, 9182, '17.01', 'Assessoria', 3)")
            .arg(id));
    // The service codes' search reaches the module the user's rights list.
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (1, 30, 0) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (1, 30, 204, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("DELETE FROM CEP WHERE Cep = '99999002'"));
    sql(QStringLiteral("INSERT INTO CEP (Cep, Tipo_Logradouro, Logradouro, Bairro, Cod_Municipio, Nome_Municipio, UF)"
                       " VALUES ('99999002', 'R', 'Rua do Teste', 'Vila Nova', 3550308, 'São Paulo', 'SP')"));
    DataPacket cfg;
    cfg.fields = {FieldDef{"Pesq_CEP", FieldType::SmallInt}};
    cfg.rows = {{1}};
    dm.CdsCfgConn->SetData(cfg);
    const int botucatu = valorSql(QStringLiteral("SELECT Cod_Municipio FROM Municipios WHERE Nome = 'Botucatu'")).toInt();
    ASSERT_GT(botucatu, 0);
    Enderecos enderecos;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &enderecos, "abre");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &enderecos, "abre");
    const auto solta = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    });

    mostraEmpresa(dm, id, false, [&](TFrmCadEmpresas& f) {
        ASSERT_EQ(f.Modo(), 1);
        ClientDataSet* ds = f.Cadastro();
        // The ID box under its label, the tab set below it across the form.
        const QRect idBox = f.DBEdID->geometry();
        EXPECT_LT(idBox.top() - f.LbID->geometry().bottom(), 10);
        EXPECT_LE(idBox.bottom(), f.PgcEmpresas->geometry().top());
        EXPECT_LE(f.PgcEmpresas->geometry().left(), idBox.left());
        // Rates as percentages, hours as hh:mm (typed as hhmm).
        Field* ir = f.CdsEmp_Cfg->FieldByName(QStringLiteral("Pct_IR"));
        EXPECT_EQ(ir->DisplayText(), QStringLiteral("1,50%"));
        Field* inicio = f.CdsEmp_Cfg->FieldByName(QStringLiteral("Atend_Hora_Ini"));
        EXPECT_EQ(inicio->DisplayText(), QStringLiteral("08:00"));
        EXPECT_EQ(inicio->EditText(), QStringLiteral("0800"));

        // Enter in the postal code looks a new code up; the code shown at
        // opening, or the same code again, keeps what was typed.
        auto enter = [&] {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(f.DBEdCep, &k);
        };
        enter();
        EXPECT_TRUE(texto(ds, "Endereco").isEmpty());
        ds->Edit();
        ds->FieldByName(QStringLiteral("Cep"))->SetAsString(QStringLiteral("99999002"));
        enter();
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Rua do Teste"));
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Cep"))->DisplayText(), QStringLiteral("99999-002"));
        EXPECT_EQ(texto(ds, "Bairro"), QStringLiteral("Vila Nova"));
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), 3550308);
        ds->FieldByName(QStringLiteral("Endereco"))->SetAsString(QStringLiteral("Rua Digitada"));
        enter();
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Rua Digitada"));

        // The municipality's search writes the code and the state.
        {
            ModalScope pesquisa([](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("Botucatu")); });
            f.LbPesquisarMunicipioClick();
        }
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), botucatu);
        EXPECT_EQ(texto(ds, "UF"), QStringLiteral("SP"));
        EXPECT_EQ(f.LbMunicipio->text(), QStringLiteral("Botucatu"));
        EXPECT_FALSE(dm.CdsMunicipios->Active());

        // The service-code list holds the stored code until dropped down,
        // then the company's codes.
        f.PgcEmpresas->setCurrentWidget(f.TbsConfiguracoes);
        EXPECT_EQ(f.CdsTab_CodServico->RecordCount(), 1);
        EXPECT_EQ(f.LcbCodServico->currentText(), QStringLiteral("01.07 Alíquota :2,00%"));
        Q_EMIT f.LcbCodServico->dropDown();
        QStringList codigos;
        for (int i = 0; i < f.LcbCodServico->count(); ++i)
            codigos << f.LcbCodServico->itemText(i);
        EXPECT_EQ(codigos, (QStringList{"04.01 Alíquota :5,00%", "01.07 Alíquota :2,00%"}));
        // "Cadastro" searches the company's codes only and stores the pick.
        {
            ModalScope pesquisa([](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("04.01")); });
            f.LbCadastroCodServicoClick();
        }
        EXPECT_EQ(f.CdsEmp_Cfg->FieldByName(QStringLiteral("ID_TabCodServico"))->AsInteger(), 985);
        EXPECT_EQ(f.CdsTab_CodServico->RecordCount(), 1);
        {
            bool achou = true;
            ModalScope pesquisa([&](QDialog* d) {
                auto* p = dynamic_cast<TFrmPesquisa*>(d);
                if (p) {
                    p->EdTextoPesquisa->setText(QStringLiteral("17.01"));
                    p->BtnPesquisa->click();
                    achou = p->DsPesquisa->DataSet()->RecordCount() > 0;
                }
                return int(mrCancel);
            });
            f.LbCadastroCodServicoClick();
            EXPECT_FALSE(achou) << "another company's code";
        }

        // "Enviar" and "Abrir" follow their texts.
        f.PgcEmpresas->setCurrentWidget(f.TbsGeral);
        EXPECT_TRUE(f.LbEnviar->isEnabled());
        EXPECT_FALSE(f.LbAbrir->isEnabled());
        f.LbEnviarClick();
        ds->FieldByName(QStringLiteral("Site"))->SetAsString(QStringLiteral("www.empresa.com.br"));
        EXPECT_TRUE(f.LbAbrir->isEnabled());
        f.LbAbrirClick();
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk)) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(enderecos.abertos,
              (QStringList{"mailto:contato@empresa.com.br", "http://www.empresa.com.br"}));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Endereco || '/' || Cod_Municipio || '/' || Cep FROM Pessoas"
                                      " WHERE ID_Pessoa = %1").arg(id))
                  .toString(),
              QStringLiteral("Rua Digitada/%1/99999002").arg(botucatu));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_TabCodServico FROM Emp_Cfg WHERE ID_Empresa = %1").arg(id)).toInt(), 985);
    // Closing leaves no phone mask on the shared company dataset.
    EXPECT_TRUE(dm.CdsEmpresas->FieldByName(QStringLiteral("Fone1"))->EditMask().isEmpty());
}

// The provider's own company comes from the installation without a CNPJ:
// the form takes it typed or pasted, with or without its punctuation.
TEST_F(CadastrosServidor, TheCompanyCnpjIsTypedOrPastedThroughItsMaskAndSaved)
{
    const struct {
        const char* como;
        const char* texto;
        bool cola;
    } casos[] = {
        {"typed", "11222333000181", false},
        {"pasted with punctuation", "11.222.333/0001-81", true},
        {"pasted digits", "11222333000181", true},
    };
    int id = 9190;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.como);
        ++id;
        sql(QStringLiteral("DELETE FROM Pessoas WHERE Nro_Docto = '11222333000181'"));
        novaEmpresa(id, "");
        sql(QStringLiteral("UPDATE Pessoas SET Cep = '01001000', Fone1 = '1133334444', IE_RG = 'ISENTO',"
                           " Email = 'contato@empresa.com.br', Endereco = 'Rua A', End_Nro = '10', Bairro = 'Centro',"
                           " Cod_Municipio = 3550308, UF = 'SP' WHERE ID_Pessoa = %1")
                .arg(id));
        mostraEmpresa(dm, id, false, [&](TFrmCadEmpresas& f) {
            DBEdit* cnpj = f.DBEdNro_Docto;
            EXPECT_FALSE(cnpj->isReadOnly());
            cnpj->setFocus();
            cnpj->home(false);
            if (caso.cola) {
                QGuiApplication::clipboard()->setText(QString::fromLatin1(caso.texto));
                QKeyEvent k(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
                QCoreApplication::sendEvent(cnpj, &k);
            } else {
                for (const QChar c : QString::fromLatin1(caso.texto)) {
                    QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    QCoreApplication::sendEvent(cnpj, &k);
                }
            }
            EXPECT_EQ(cnpj->displayText(), QStringLiteral("11.222.333/0001-81"));
            f.BtnOk->click();
            EXPECT_EQ(f.result(), int(mrOk)) << log.texts().join(u'|').toStdString();
        });
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Nro_Docto FROM Pessoas WHERE ID_Pessoa = %1").arg(id)).toString(),
                  QStringLiteral("11222333000181"));
    }
}

// The CCM typed as the municipality prints it is stored as the digits the RPS
// batch writes, which the municipality's return names back.
TEST_F(CadastrosServidor, TheCompanyCCMIsStoredAsTheDigitsTheRPSBatchWrites)
{
    constexpr int id = 9195;
    sql(QStringLiteral("DELETE FROM Pessoas WHERE Nro_Docto = '11222333000181'"));
    novaEmpresa(id, "");
    sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '11222333000181', Cep = '01001000', Fone1 = '1133334444',"
                       " IE_RG = 'ISENTO', Email = 'contato@empresa.com.br', Endereco = 'Rua A', End_Nro = '10',"
                       " Bairro = 'Centro', Cod_Municipio = 3550308, UF = 'SP' WHERE ID_Pessoa = %1")
            .arg(id));
    mostraEmpresa(dm, id, false, [&](TFrmCadEmpresas& f) {
        f.DBEdCCM_NIT->setFocus();
        for (const QChar c : QStringLiteral("1.234.567-8")) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(f.DBEdCCM_NIT, &k);
        }
        EXPECT_EQ(f.DBEdCCM_NIT->text(), QStringLiteral("1.234.567-8"));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk)) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CCM_NIT FROM Pessoas WHERE ID_Pessoa = %1").arg(id)).toString(),
              QStringLiteral("12345678"));
}

} // namespace

#include "test_empresas.moc"
