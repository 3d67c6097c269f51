// Service invoices as a user goes, against a real server: a service code; an
// invoicing batch's invoices listed by emission date; one cancelled with its
// reason; the batch's RPS file written to "RPS/ENVIO"; the municipality's
// return for it processed and the invoices showing their NF-e numbers
// (VEMO_CAPTURAS: a folder for the pictures). Then an order billed per
// instalment from "Pedidos de Vendas", whose instalments' invoices the RPS
// batch takes.

#include "FinanceiroTestSupport.h"

#include "../config/PercursoTestSupport.h"
#include "../packages/PackageConnectionSupport.h"

#include "commercial/Comercial.h"
#include "commercial/UFatPedidos.h"
#include "core/MainWindowState.h"
#include "core/UFuncoes.h"
#include "core/UPesquisa.h"
#include "core/UPrincipal.h"
#include "finance/UCadTabCodServico.h"
#include "finance/UModNF_Emitidas.h"
#include "finance/UNF.h"
#include "finance/UNFe_Lote.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/packages/Package.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/TagHint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// Also the client's Cod_Cliente, which the last search of the first test reads back in
// EdCod_Cliente. The invoice, order and product numbers near it are written out as literals in
// SetUp and notas(), so changing this constant alone does not move them.
constexpr int kCliente = 88950;
// Stored as ID_LoteFatura by notas() and typed as the batch number when the RPS file is generated,
// which is how exactly these invoices are found.
constexpr int kLote = 88950;
// The supervisor who starts the program.
constexpr int kUsuario = 88960;
// SetUp creates the user only when Usu_Cfg has no row for kUsuario. A database that already has
// the user keeps its old login and password, so a change to either constant needs that user
// removed or another kUsuario.
const QString kLogin = QStringLiteral("nfe88960");
const QString kSenha = QStringLiteral("Rps#2026q5");

// The text a grid shows in the column of the title, row 0.
QString celula(DBGrid* g, const QString& titulo)
{
    // The column is looked up by its title, so columns may be reordered freely. A title that is
    // not there returns a text naming it, which makes the caller's comparison fail with a readable
    // message instead of reading another column.
    QAbstractItemModel* m = g->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == titulo)
            return m->index(0, c).data().toString();
    return QStringLiteral("(sem a coluna %1)").arg(titulo);
}

// The records of the one RPS file in the folder; none when the folder holds
// no such file or more than one.
QList<QByteArray> registrosRps(const QString& envio)
{
    const QStringList arquivos = QDir(envio).entryList({QStringLiteral("RPS_*.TXT")}, QDir::Files);
    // A non-fatal check, because the ASSERT macros cannot be used in a function that returns a
    // value. The early return below stops the reading instead.
    EXPECT_EQ(arquivos.size(), 1) << arquivos.join(u' ').toStdString();
    // value(0) gives an empty name on an empty list, where indexing would be out of range. The
    // size is tested before open(), so a missing or ambiguous file is never opened.
    QFile f(QDir(envio).filePath(arquivos.value(0)));
    if (arquivos.size() != 1 || !f.open(QIODevice::ReadOnly))
        return {};
    // The newline that ends the last record leaves one empty piece after it: a header, two
    // invoices and a trailer come back as 5 elements, with the trailer at index 3. A carriage
    // return, if the record has one, stays at its end.
    return f.readAll().split('\n');
}

// Rebuilds the same client, company data and package settings before each test, and points the
// packages' application path at a temporary folder of the test's own. Rows are cleared at the
// start of the next test rather than at the end, so what an interrupted run left behind does not
// disturb the next one.
class PercursoNFe : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        FinanceiroServidor::SetUp();
        // Rows go before the rows they refer to: items, then invoices, then orders and service
        // codes, and the client last. The ranges cover the three IDs notas() inserts, so a fourth
        // invoice there needs them widened.
        sql(QStringLiteral("DELETE FROM NF_Itens WHERE ID_NF BETWEEN 88951 AND 88953"));
        sql(QStringLiteral("DELETE FROM NF WHERE ID_NF BETWEEN 88951 AND 88953"));
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido BETWEEN 88951 AND 88953"));
        sql(QStringLiteral("DELETE FROM Tab_CodServico WHERE Cod_Servico IN ('04030', '04031')"));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kCliente));
        // Nature 1 and the cancellation reason 2 ("Serviço não prestado") ship with the installation.
        sql(QStringLiteral("INSERT INTO Municipios (Cod_Municipio, Nome, UF) VALUES (3550308, 'São Paulo', 'SP')"
                           " ON CONFLICT DO NOTHING"));
        // Person 1 is the company. Its CCM_NIT comes back in the header of the RPS file and is
        // repeated in the return files, and its municipality must match the package's 3550308.
        // Setting it here also undoes another municipality left by an interrupted run.
        sql(QStringLiteral("UPDATE Pessoas SET CCM_NIT = '12345678', Cod_Municipio = 3550308, Fantasia = 'Clínica'"
                           " WHERE ID_Pessoa = 1"));
        // The document number is stored as bare digits. The grids are expected to show it as
        // 12.345.678/0001-95, and the return lines carry the bare digits again.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Cod_Cliente, Status,"
                           " Tipo_End, Endereco, End_Nro, Bairro, Cep, Cod_Municipio, UF, Email) VALUES (%1,"
                           " 'Metalúrgica São João Ltda', 1, '12345678000195', 1, %1, 0, 'R', 'Rua da Consolação',"
                           " '100', 'Centro', '01302000', 3550308, 'SP', 'rh@saojoao.com.br')")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (88950, 'Exame Admissional', 1)"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente) VALUES (%1) ON CONFLICT DO NOTHING").arg(kCliente));
        if (linhas(QStringLiteral("Usu_Cfg"), QStringLiteral("ID_Usuario = %1").arg(kUsuario)) == 0)
            fCriaSupervisor(kUsuario, QStringLiteral("Renata Faturista"), kLogin, kSenha);
        // The company runs the service-invoice package (not the web page).
        sql(QStringLiteral("INSERT INTO Emp_NFE (ID_Empresa, App_NFe) VALUES (1, 0)"
                           " ON CONFLICT (ID_Empresa) DO UPDATE SET App_NFe = 0"));
        // The path is a global shared by the whole test program, so the old value is kept for
        // TearDown to put back.
        m_appPath = packs::gsAppPath;
        packs::gsAppPath = m_pasta.path() + u'/';
        const auto& server = vemo::testing::TestServer::shared();
        // Written after the path has changed, so that it lands in the temporary folder. It carries
        // the host and port of the shared test server for the packages' own connection.
        packagetest::writeConnectionFile(packs::gsAppPath,
                                         {{"HostPack", server.host()}, {"PortPack", QString::number(server.port())}});
    }
    void TearDown() override
    {
        // The packages' data module is a global too. It is cleared as well as deleted so that the
        // next test does not meet a dangling pointer; deleting it when it is null does nothing.
        delete packs::DM1;
        packs::DM1 = nullptr;
        packs::gsAppPath = m_appPath;
    }

    // Three invoices of one batch, registered and emitted today.
    void notas(int servico)
    {
        for (int i = 1; i <= 3; ++i) {
            // Invoice i gets ID 88950 + i, number 77000 + i and a total of 100 * i: 88951 / 77001
            // / 100, 88952 / 77002 / 200 and 88953 / 77003 / 300. The expected totals, the return
            // file and the final query all rest on these numbers.
            const int id = 88950 + i;
            sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, Tipo_Pedido, Tipo_Fatura,"
                               " Status, Vlr_Total, Orig_Registro, Dta_Aprovacao) VALUES (1, %1, %2, 0, 1, 1, 3, 100.00, 1,"
                               " CURRENT_DATE)")
                    .arg(id)
                    .arg(kCliente));
            // A repeated marker is filled by one arg(): %1 is both the invoice and its order, %6
            // both the total and the net value. The order is inserted before its invoice and the
            // invoice before its item. Vlr_ISS stays 5.00 for all three, whatever the total.
            sql(QStringLiteral("INSERT INTO NF (ID_NF, ID_Empresa, ID_LoteFatura, ID_Pedido, ID_Cliente, Cod_NF,"
                               " ID_TabCodServico, Pct_Aliquota, Vlr_ISS, Vlr_Total, Vlr_Liquido, Dta_Fatura, Dta_Emissao,"
                               " Tributacao, Dta_Cad, Hora_Cad, ID_Usu_Cad) VALUES (%1, 1, %2, %1, %3, %4, %5, 5, 5.00,"
                               " %6, %6, CURRENT_DATE, CURRENT_DATE, '0', CURRENT_DATE, LOCALTIME(0), 1)")
                    .arg(id)
                    .arg(kLote)
                    .arg(kCliente)
                    .arg(77000 + i)
                    .arg(servico)
                    .arg(100 * i));
            sql(QStringLiteral("INSERT INTO NF_Itens (ID_NF, ID_Item, ID_Produto, Qtde, Vlr_Unitario, Vlr_SubTotal)"
                               " VALUES (%1, 1, 88950, 1, %2, %2)")
                    .arg(id)
                    .arg(100 * i));
        }
    }

    // Deleted with its contents when the fixture is destroyed, after TearDown. Each test has a
    // fixture of its own, so an RPS file written by one test is not seen by another.
    QTemporaryDir m_pasta;
    QString m_appPath;
};

// The steps feed one another and cannot be reordered: the code saved in step 1 goes on the
// invoices, cancelling 88953 leaves two for the RPS file, and only invoices marked as sent are
// then given their NF-e numbers. The return files are written before the program starts, because
// the windows that read them run inside nested modal calls.
TEST_F(PercursoNFe, FromTheServiceCodeToTheReturnedNFeNumbers)
{
    // 1. A service code, on the record-form kit.
    comForm<TFrmCadTabCodServico>(204, acIncluir, [&](TFrmCadTabCodServico& f) {
        ClientDataSet* ds = f.Cadastro();
        // The unticked box is stored as 1, not as 0 or null, so a new record has to start with
        // this value for the two to agree.
        EXPECT_EQ(ds->FieldByName(QStringLiteral("ExcFiscal_ISS"))->AsInteger(), 1) << "no exception ticked";
        EXPECT_FALSE(f.DBCkbExcFiscal_ISS->isChecked());
        EXPECT_EQ(f.CmbTipo_ExibeItens->currentText(), QStringLiteral("Produtos e Serviços"));
        ds->FieldByName(QStringLiteral("Cod_Servico"))->SetAsString(QStringLiteral("04030"));
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Medicina do trabalho"));
        ds->FieldByName(QStringLiteral("TF_PctFederal"))->SetAsFloat(13.45);
        ds->FieldByName(QStringLiteral("TF_Fonte"))->SetAsString(QStringLiteral("IBPT"));
        // A rate of 0, no nature and no NCM / NBS code (the RPS file needs it): all missing.
        log.clear();
        f.BtnOk->click();
        // One message lists all the missing fields together. The ASSERT also protects the
        // texts()[0] below, but inside a lambda it leaves only the lambda; the test itself goes
        // on.
        ASSERT_EQ(log.count(), 1);
        EXPECT_TRUE(log.texts()[0].contains(QStringLiteral("- Alíquota"))) << log.texts()[0].toStdString();
        EXPECT_TRUE(log.texts()[0].contains(QStringLiteral("- Natureza da Operação/Prestação")));
        EXPECT_TRUE(log.texts()[0].contains(QStringLiteral("- Código NCM / NBS"))) << log.texts()[0].toStdString();
        ds->FieldByName(QStringLiteral("TF_Codigo"))->SetAsString(QStringLiteral("1.0401"));
        ds->FieldByName(QStringLiteral("Pct_Aliquota"))->SetAsFloat(5);
        ds->FieldByName(QStringLiteral("ID_NatOperacao"))->SetAsInteger(1);
        f.resize(1366 * 6 / 10, 600);
        captura(&f, "nfe", "01_codigo_servico");
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
    }, log);
    // If the form did not save, toInt() gives 0 and the ASSERT below stops the test before any
    // invoice is made with a code that does not exist.
    const int servico = valorSql(QStringLiteral("SELECT ID_TabCodServico FROM Tab_CodServico WHERE Cod_Servico = '04030'")).toInt();
    ASSERT_GT(servico, 0);
    // The same code again in the company is refused; the server refuses it too.
    comForm<TFrmCadTabCodServico>(204, acIncluir, [&](TFrmCadTabCodServico& f) {
        ClientDataSet* ds = f.Cadastro();
        // The record is complete and differs from the first in description and rate, so the
        // repeated code is the only thing left to complain about.
        ds->FieldByName(QStringLiteral("Cod_Servico"))->SetAsString(QStringLiteral("04030"));
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Outra"));
        ds->FieldByName(QStringLiteral("TF_Codigo"))->SetAsString(QStringLiteral("1.0401"));
        ds->FieldByName(QStringLiteral("Pct_Aliquota"))->SetAsFloat(2);
        ds->FieldByName(QStringLiteral("ID_NatOperacao"))->SetAsInteger(1);
        log.clear();
        f.BtnOk->click();
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.texts()[0], QStringLiteral("Código Serviço já está cadastrado para o ID 04030"));
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Tab_CodServico"), QStringLiteral("Cod_Servico = '04030'")), 1);
    // A code without its NCM / NBS code is refused by the server too.
    {
        OutraEstacao outra(QStringLiteral("TDMCadastros"));
        log.clear();
        // The record goes straight to the provider, past the form's own checks, so the refusal can
        // only be the server's. grava() is expected to give 1 for the refused record and 0 for the
        // accepted one below.
        EXPECT_EQ(outra.grava(QStringLiteral("DspTab_CodServico"),
                              {{QStringLiteral("ID_TabCodServico"), 8999}, {QStringLiteral("ID_Empresa"), 1},
                               {QStringLiteral("Cod_Servico"), QStringLiteral("04099")},
                               {QStringLiteral("Descricao"), QStringLiteral("Sem NCM")},
                               {QStringLiteral("Pct_Aliquota"), 2}, {QStringLiteral("ID_NatOperacao"), 1}}),
                  1);
        EXPECT_EQ(linhas(QStringLiteral("Tab_CodServico"), QStringLiteral("Cod_Servico = '04099'")), 0);
        // The counterpart of the record above, again without the optional fields but now with
        // TF_Codigo. Its acceptance shows that the missing code, and not some other absent field,
        // caused the refusal.
        EXPECT_EQ(outra.grava(QStringLiteral("DspTab_CodServico"),
                              {{QStringLiteral("ID_TabCodServico"), 8998}, {QStringLiteral("ID_Empresa"), 1},
                               {QStringLiteral("Cod_Servico"), QStringLiteral("04098")},
                               {QStringLiteral("Descricao"), QStringLiteral("Com NCM")},
                               {QStringLiteral("TF_Codigo"), QStringLiteral("1.0402")},
                               {QStringLiteral("Pct_Aliquota"), 2}, {QStringLiteral("ID_NatOperacao"), 1}}),
                  0);
    }

    // 2. The batch's invoices listed by emission date.
    notas(servico);
    TFrmModNF_Emitidas lista;
    lista.resize(1366, 768);
    lista.show();
    QApplication::processEvents();
    // No filter is set: the form's starting values must already find invoices emitted today, the
    // date notas() gives them.
    lista.BtnPesquisaClick();
    ASSERT_TRUE(lista.CdsNFs->Active());
    EXPECT_EQ(lista.CdsNFs->RecordCount(), 3);
    EXPECT_EQ(lista.LbQtde->text(), QStringLiteral("Quantidade: 3"));
    // 100 + 200 + 300, in Brazilian number format.
    EXPECT_EQ(lista.LbVlr_Total->text(), QStringLiteral("Total: R$ 600,00"));
    EXPECT_EQ(lista.BtnPesquisa->text(), QStringLiteral("Nova Pesquisa"));
    EXPECT_EQ(celula(lista.DBGridNFs, QStringLiteral("Nº do CNPJ")), QStringLiteral("12.345.678/0001-95"));
    {
        // Ctrl+Delete in the grid deletes nothing.
        lista.DBGridNFs->setFocus();
        QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(lista.DBGridNFs, &ctrlDel);
        EXPECT_EQ(lista.CdsNFs->RecordCount(), 3);
        // The record count alone would not show a change still waiting to be applied; an empty
        // change log shows that nothing is pending for the server either.
        EXPECT_EQ(lista.CdsNFs->ChangeCount(), 0);
    }
    captura(&lista, "nfe", "02_lista_emitidas");

    // 3. One cancelled with its reason.
    ASSERT_TRUE(lista.CdsNFs->Locate(QStringLiteral("ID_NF"), QVariantList{88953}));
    // The checks on the invoice form live in the handler. If the form never opened they would be
    // skipped in silence, so the flag is verified afterwards.
    bool visto = false;
    {
        // The handler stands in for the user while a modal dialog runs, and its return value is
        // the dialog's result. A dialog of another kind is cancelled so that the test does not
        // hang on it.
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmNF*>(d);
            if (!f)
                return int(mrCancel);
            visto = true;
            QApplication::processEvents();
            EXPECT_TRUE(f->BtnCanc_NF->isEnabled());
            // The fields accept values only in edit state. Reason and date are filled in before
            // the button is pressed; the date is the list's working date, not the clock's.
            f->CdsNF->Edit();
            f->CdsNF->FieldByName(QStringLiteral("ID_MotCancNF"))->SetAsInteger(2);
            f->CdsNF->FieldByName(QStringLiteral("Dta_Canc"))->SetAsDateTime(lista.DataTrabalho().startOfDay());
            // Answers yes to the one question and collects its text apart from the fixture's log,
            // so the comparison below sees only what this click asked.
            vemo::testing::MessageLog pergunta({mbYes});
            f->BtnCanc_NFClick();
            EXPECT_EQ(pergunta.texts(), QStringList{QStringLiteral("Deseja realmente cancelar esta nota fiscal?")});
            EXPECT_FALSE(f->BtnCanc_NF->isEnabled()) << "a cancelled invoice is cancelled once";
            f->resize(1000, 700);
            captura(f, "nfe", "03_nota_cancelada");
            f->close();
            return int(mrOk);
        });
        lista.AbreNF();
    }
    EXPECT_TRUE(visto);
    // Read from the server: situation 1 for cancelled, and the reason 2 chosen on the form. The
    // next check reads the same situation from the list, with no new search in between.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Situacao || '/' || ID_MotCancNF FROM NF WHERE ID_NF = 88953")).toString(),
              QStringLiteral("1/2"));
    EXPECT_EQ(fInteiroCampo(lista.CdsNFs, "Situacao"), 1) << "the list shows the cancellation at once";
    // Cancelled invoices are sent no more.
    lista.close();

    // The municipality's return for the batch, in RPS/RETORNO.
    const QString retorno = QDir(packs::gsAppPath).filePath(QStringLiteral("RPS/RETORNO"));
    ASSERT_TRUE(QDir().mkpath(retorno));
    QByteArray conteudo = "1001123456782026010120261231\r\n";
    // Builds one fixed-width detail line of the return. For i = 1 and RPS 77001 it holds NF-e
    // 00000501, RPS 000000077001, a value of 10000 and an ISS of 500, both in cents, that is R$
    // 100,00 and R$ 5,00. The RPS number is a 64-bit integer so that the 12-digit case fits.
    const auto linhaRetorno = [](int i, qint64 rps) {
        QString l(622, u' ');
        // Positions count from 1, as a record layout does, while QString counts from 0. As many
        // characters are replaced as are written, so the later columns stay where they are.
        const auto poe = [&l](int de, const QString& v) { l.replace(de - 1, v.size(), v); };
        poe(1, QStringLiteral("2"));
        poe(2, QStringLiteral("%1").arg(500 + i, 8, 10, QChar(u'0')));
        poe(10, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("093000"));
        poe(24, QStringLiteral("AB12CD3%1").arg(i));
        poe(32, QStringLiteral("RPS"));
        poe(42, QStringLiteral("%1").arg(rps, 12, 10, QChar(u'0')));
        poe(54, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        poe(448, QStringLiteral("%1").arg(10000 * i, 15, 10, QChar(u'0')));
        poe(463, QString(15, u'0'));
        poe(478, QStringLiteral("04030"));
        poe(487, QStringLiteral("%1").arg(500 * i, 15, 10, QChar(u'0')));
        poe(502, QString(15, u'0'));
        poe(518, QStringLiteral("2"));
        poe(519, QStringLiteral("12345678000195"));
        poe(553, QStringLiteral("Metalúrgica São João Ltda"));
        // Windows-1252 uses one byte per character, so the accents in the name do not make byte
        // positions differ from columns, as UTF-8 would. Trimming removes only the blanks at the
        // end, since the line starts with its record type.
        return finance::fTextoWindows1252(l.trimmed()) + "\r\n";
    };
    // Two lines only: the third invoice was cancelled above and will not be in the batch.
    for (int i = 1; i <= 2; ++i)
        conteudo += linhaRetorno(i, 77000 + i);
    // The pieces join into one trailer that must agree with the lines above: 2 records, 10000 +
    // 20000 = 30000 of value and 500 + 1000 = 1500 of ISS.
    const QByteArray rodape = "9" "0000002" "000000000030000" "000000000000000" "000000000001500" "000000000000000" "\r\n";
    // The file is flushed and closed when r goes out of scope, so it is complete before the tool
    // reads it.
    const auto grava = [](const QString& sCaminho, const QByteArray& bytes) {
        QFile r(sCaminho);
        ASSERT_TRUE(r.open(QIODevice::WriteOnly));
        r.write(bytes);
    };
    const QString caminho = retorno + QStringLiteral("/retorno.txt");
    grava(caminho, conteudo + rodape);
    // A return whose RPS number has 12 digits (none of the company's).
    const QString caminhoDoze = retorno + QStringLiteral("/retorno_doze.txt");
    // Cut to 32 bits, 100000077001 would become 1215829193, a plausible but different number. The
    // refusal expected later quotes all 12 digits, which rules that out.
    grava(caminhoDoze, "1001123456782026010120261231\r\n" + linhaRetorno(1, Q_INT64_C(100000077001)) + rodape);

    // 4. The program started by a user; the service-invoice entry of the
    // main window runs the municipality's package through the launcher, and
    // its generation writes the batch's RPS file to RPS/ENVIO.
    RespostaLogin resposta;
    resposta.usuario = kLogin;
    resposta.senha = kSenha;
    auto principal = fIniciaPrograma(resposta);
    // The packages are loaded from this program folder, as the PackageLoaded check below shows,
    // while connection, RPS and return files stay under the temporary gsAppPath. It has to be set
    // before the menu entry is chosen.
    mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
    const QString envio = QDir(packs::gsAppPath).filePath(QStringLiteral("RPS/ENVIO"));
    // Only defined here; the modal handler below calls it once the package opens this window. It
    // captures by reference, so the paths and constants it uses must outlive the menu call.
    const auto gera = [&](TFrmGera_NFe& g) {
        g.resize(1366, 768);
        QApplication::processEvents();
        EXPECT_EQ(g.EdCaminho->text(), envio);
        // The emission date starts as each RPS's own date, shown as such.
        EXPECT_EQ(g.Dta_Emissao->text(), QStringLiteral("Data de cada RPS"));
        EXPECT_EQ(g.Dta_Emissao->date(), finance::fDataEmissaoPadraoRPS());
        g.EdNumInicial->setText(QString::number(kLote));
        g.BtnPesq_RPS->click();
        ASSERT_EQ(g.CdsRPS->RecordCount(), 2) << "the cancelled invoice is not sent";
        EXPECT_EQ(celula(g.DBGridRPS, QStringLiteral("Nº do CNPJ")), QStringLiteral("12.345.678/0001-95"));
        captura(&g, "nfe", "04_gera_rps");
        {
            // An invoice cancelled after the search: the server refuses the
            // marking, naming the invoice, and the tool shows its words.
            sql(QStringLiteral("UPDATE NF SET Situacao = 1 WHERE ID_NF = 88952"));
            vemo::testing::MessageLog recusa({mbYes, mbYes});
            g.BtnGeraArquivo->click();
            ASSERT_FALSE(recusa.texts().isEmpty());
            EXPECT_EQ(recusa.texts().last(),
                      QStringLiteral("Operação abortada. Erro ao processar o RPS no servidor.\n\nA nota fiscal 88952 não é "
                                     "uma nota fiscal a enviar desta empresa: nenhuma nota fiscal do arquivo foi marcada "
                                     "como enviada."));
            // The marking is all or nothing: 88951 was still valid, yet it is not marked either.
            EXPECT_EQ(linhas(QStringLiteral("NF"), QStringLiteral("ID_NF IN (88951, 88952) AND Status = 1")), 0);
            // Restored so that the second attempt can succeed on the same search result; the form
            // is not searched again.
            sql(QStringLiteral("UPDATE NF SET Situacao = 0 WHERE ID_NF = 88952"));
        }
        vemo::testing::MessageLog respostas({mbYes, mbYes});
        g.BtnGeraArquivo->click();
        ASSERT_FALSE(respostas.texts().isEmpty());
        EXPECT_TRUE(respostas.texts().last().startsWith(QStringLiteral("Quantidade de RPS processadas: 2. O arquivo \"RPS_")))
            << respostas.texts().join(u'|').toStdString();
        EXPECT_FALSE(g.BtnGeraArquivo->isEnabled());
        // Status 1 marks an invoice as sent. Processing the return later moves it to 2.
        EXPECT_EQ(linhas(QStringLiteral("NF"), QStringLiteral("ID_NF IN (88951, 88952) AND Status = 1")), 2);
    };
    // 5. The municipality's return processed: the invoices take their NF-e numbers.
    const auto processa = [&](TFrmProcesa_NFe& p) {
        p.resize(1366, 768);
        {
            vemo::testing::MessageLog invalido;
            // The file written above is retorno.txt. This name differs from it only in case, so on
            // a case-sensitive file system it names no file.
            Guard([&] { p.pEscolheArquivo(retorno + QStringLiteral("/retorno.TXT")); });
            EXPECT_EQ(invalido.texts(), QStringList{QStringLiteral("O arquivo selecionado é inválido.")});
        }
        {
            // The 12 digits reach the server whole (not another RPS number
            // cut to 32 bits), and the server's refusal naming it is shown.
            p.pEscolheArquivo(caminhoDoze);
            vemo::testing::MessageLog recusa({mbYes});
            p.BtnProcessaArq->click();
            ASSERT_FALSE(recusa.texts().isEmpty());
            EXPECT_EQ(recusa.texts().last(),
                      QStringLiteral("Operação abortada. Erro ao processar o arquivo no servidor.\n\nO RPS número "
                                     "100000077001 do arquivo de retorno não é uma nota fiscal desta empresa: nenhuma NF-e "
                                     "foi processada."));
            // The rows read from the file are still there after the refusal, which shows that the
            // number was already whole on the client side.
            EXPECT_EQ(fValorCampo(p.CdsNFe, "Cod_NF").toLongLong(), Q_INT64_C(100000077001));
            // After a run the same button starts over. Without this click, the one that should
            // process the next file would only reset the form.
            p.BtnProcessaArq->click(); // "Novo"
        }
        p.pEscolheArquivo(caminho);
        vemo::testing::MessageLog respostas({mbYes});
        p.BtnProcessaArq->click();
        ASSERT_FALSE(respostas.texts().isEmpty());
        EXPECT_EQ(respostas.texts().last(), QStringLiteral("Quantidade de NF-e processadas: 2. Arquivo processado com sucesso!"));
        EXPECT_EQ(p.LbQtde->text(), QStringLiteral("Quantidade: 2"));
        EXPECT_EQ(p.LbTotalServicos->text(), QStringLiteral("Total Serviços: R$ 300,00"));
        // 5,00 + 10,00 from the return lines. The invoices themselves hold 5.00 each, so 15,00 can
        // only have come from the file.
        EXPECT_EQ(p.LbTotalISS->text(), QStringLiteral("Total ISS: R$ 15,00"));
        captura(&p, "nfe", "05_retorno_processado");
    };
    QStringList janelas;
    {
        // The package's forms are told apart by name: their classes live in
        // the package.
        ModalScope modal([&](QDialog* d) {
            const QString nome = d->objectName();
            janelas << nome;
            if (nome == QStringLiteral("FrmPrinc_NFe")) {
                // static_cast makes no run-time check, so the name compared just above is all that
                // makes the conversion valid. A window renamed in the package must be renamed here
                // as well.
                auto* p = static_cast<TFrmPrinc_NFe*>(d);
                QApplication::processEvents();
                EXPECT_TRUE(PackageLoaded(QStringLiteral(VEMO_PROGRAMA_DIR "Packages/")
                                          + PackageFileName(QStringLiteral("tool_nfse_3550308.bpl"))));
                EXPECT_EQ(p->LbModulo->text(), QStringLiteral("3550308 - São Paulo"));
                captura(p, "nfe", "04_ferramenta");
                // Opens the generation window modally, which enters this same handler again from
                // inside the click. The import click runs only after that window is done, so the
                // batch is already marked as sent when its return is processed.
                p->BtnGerarNFe->click();
                p->BtnImporta_NFeEmitidas->click();
                return int(mrOk);
            }
            if (nome == QStringLiteral("FrmGera_NFe"))
                gera(*static_cast<TFrmGera_NFe*>(d));
            else if (nome == QStringLiteral("FrmProcesa_NFe"))
                processa(*static_cast<TFrmProcesa_NFe*>(d));
            return int(mrOk);
        });
        fEscolheEntrada(*principal, principal->LvNFe, QStringLiteral("Recibo Provisório de Serviços – RPS"));
    }
    // Proves both that all three windows opened, so that the checks inside the handler really ran,
    // and that they opened in this order.
    EXPECT_EQ(janelas, QStringList({QStringLiteral("FrmPrinc_NFe"), QStringLiteral("FrmGera_NFe"),
                                    QStringLiteral("FrmProcesa_NFe")}))
        << log.texts().join(u'|').toStdString();
    // Exactly one file is expected, although generation was attempted twice: the refused attempt
    // must not leave a second RPS file behind.
    const QList<QByteArray> registros = registrosRps(envio);
    ASSERT_EQ(registros.size(), 5);
    EXPECT_TRUE(registros[0].startsWith("100212345678"));
    // The RPS number takes 12 digits from offset 11 of a detail record, padded with zeros: 77001
    // becomes 000000077001. The trailer checked next is the type 9 followed by the count 0000002.
    EXPECT_EQ(registros[1].mid(11, 12), QByteArray("000000077001"));
    EXPECT_EQ(registros[3].left(8), QByteArray("90000002"));
    // 501 and 502 are the 500 + i of the return lines, matched through the RPS numbers 77001 and
    // 77002, and Status is now 2. The cancelled 88953 has no NF-e number, so the query leaves it
    // out.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Cod_NF || ':' || Cod_NFe || ':' || Status, ' ' ORDER BY Cod_NF)"
                                      " FROM NF WHERE ID_NF BETWEEN 88951 AND 88953 AND Cod_NFe IS NOT NULL"))
                  .toString(),
              QStringLiteral("77001:501:2 77002:502:2"));

    // The list shows the NF-e numbers.
    TFrmModNF_Emitidas depois;
    depois.resize(1366, 768);
    depois.show();
    QApplication::processEvents();
    // Includes the cancelled 88953; without it the search below would find two invoices, not
    // three.
    depois.CkbCanceladas->setChecked(true);
    // The client from "Pesquisar"; a number search with the client alone lists all its invoices.
    {
        ModalScope pesquisa([&](QDialog* d) {
            auto* p = dynamic_cast<TFrmPesquisa*>(d);
            if (!p)
                return int(mrCancel);
            EXPECT_TRUE(p->windowTitle().contains(QStringLiteral("Clientes e Parceiros"))) << p->windowTitle().toStdString();
            p->EdTextoPesquisa->setText(QStringLiteral("Metalúrgica São João"));
            p->BtnPesquisa->click();
            EXPECT_TRUE(p->DsPesquisa->DataSet()->Locate(QStringLiteral("ID_Pessoa"), kCliente));
            p->BtnOk->click();
            // The click on OK has already set the dialog's result. It is passed on as it is, so a
            // refused choice would not be reported as accepted.
            return p->result();
        });
        // Emitting the label's signal does what a click on its link does, without needing the
        // link's position on screen.
        Q_EMIT depois.LbPesqCliente->linkActivated(QStringLiteral("#"));
    }
    EXPECT_EQ(depois.EdCod_Cliente->text(), QString::number(kCliente));
    EXPECT_EQ(depois.EdNome_Cliente->text(), QStringLiteral("Metalúrgica São João Ltda"));
    depois.CmbTipo_Pesquisa->setCurrentIndex(2);
    depois.BtnPesquisaClick();
    ASSERT_EQ(depois.CdsNFs->RecordCount(), 3);
    EXPECT_FALSE(depois.LbPesqCliente->isEnabled()) << "the filters wait for \"Nova Pesquisa\"";
    ASSERT_TRUE(depois.CdsNFs->Locate(QStringLiteral("ID_NF"), QVariantList{88951}));
    EXPECT_EQ(fInteiroCampo(depois.CdsNFs, "Cod_NFe"), 501);
    captura(&depois, "nfe", "06_lista_com_nfe");
}

TEST_F(PercursoNFe, TheToolOfAnotherMunicipalityClosesOnlyItself)
{
    // Any municipality other than the package's 3550308 would do. The tool compares the two when
    // it is shown.
    sql(QStringLiteral("UPDATE Pessoas SET Cod_Municipio = 3304557 WHERE ID_Pessoa = 1"));
    // Person 1 is shared by the other tests, so the municipality is put back even when the ASSERT
    // below leaves the test early.
    const auto volta = qScopeGuard([] { sql(QStringLiteral("UPDATE Pessoas SET Cod_Municipio = 3550308 WHERE ID_Pessoa = 1")); });
    TFrmPrinc_NFe princ;
    SetHint(&princ, QStringLiteral("1;"));
    princ.show();
    vemo::testing::MessageLog aviso;
    princ.RunFormShow();
    // Lets the close requested while the form was being shown take effect before its visibility is
    // checked.
    QApplication::processEvents();
    ASSERT_EQ(aviso.count(), 1);
    EXPECT_TRUE(aviso.texts()[0].endsWith(QStringLiteral(")  não corresponde ao Município de São Paulo.")));
    EXPECT_FALSE(princ.isVisible()) << "the tool closed";
}

TEST_F(PercursoNFe, TheServiceInvoiceLoginAndPasswordStayOnTheServer)
{
    // Both texts are unlikely to occur in a form by chance, so a match with contains() can be
    // taken as a leak.
    const QString login = QStringLiteral("clinica.prefeitura");
    const QString senha = QStringLiteral("Segredo.Prefeitura9");
    {
        // As the company form keeps them.
        ClientDataSet ds;
        abreProvedor(ds, dm.DMEmpresas, QStringLiteral("DspEmp_NFE"), {1});
        ASSERT_EQ(ds.RecordCount(), 1);
        ds.Edit();
        ds.FieldByName(QStringLiteral("Login_NFe"))->SetAsString(login);
        ds.FieldByName(QStringLiteral("Senha_NFe"))->SetAsString(senha);
        ds.Post();
        ASSERT_EQ(aplicaComComando({&ds}, QString()), QString());
    }
    TFrmPrinc_NFe princ;
    SetHint(&princ, QStringLiteral("1;"));
    // Has to run before the two windows below are built, since they take the company and its label
    // from this form.
    princ.RunFormShow();
    TFrmGera_NFe gera(princ.Empresa, princ.LbEmpresa->text());
    gera.show();
    TFrmProcesa_NFe processa(princ.Empresa, princ.LbEmpresa->text());
    processa.show();
    QApplication::processEvents();
    // Nothing the tool's forms hold carries them.
    for (QWidget* janela : std::initializer_list<QWidget*>{&princ, &gera, &processa}) {
        SCOPED_TRACE(janela->objectName().toStdString());
        // findChildren searches all levels below the window, so datasets and labels inside nested
        // panels are covered too. Closed datasets are passed over, as they hold no data to check.
        for (ClientDataSet* c : janela->findChildren<ClientDataSet*>()) {
            if (!c->Active())
                continue;
            for (int i = 0; i < c->FieldCount(); ++i) {
                const QString nome = c->FieldByIndex(i)->FieldName();
                // The comparison ignores case because the server may return column names in
                // another case than the one written here.
                EXPECT_FALSE(nome.compare(QStringLiteral("Login_NFe"), Qt::CaseInsensitive) == 0
                             || nome.compare(QStringLiteral("Senha_NFe"), Qt::CaseInsensitive) == 0)
                    << nome.toStdString();
            }
        }
        for (QLabel* l : janela->findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(login) || l->text().contains(senha)) << l->text().toStdString();
        for (QLineEdit* e : janela->findChildren<QLineEdit*>())
            EXPECT_FALSE(e->text().contains(login) || e->text().contains(senha)) << e->text().toStdString();
    }
    // The package's own session never reads the password in clear: the
    // server keeps what opens it.
    ClientDataSet c;
    packs::DM1->pRetornaDataSetServer(&c, QStringLiteral("SELECT Senha_NFe FROM Emp_NFE WHERE ID_Empresa = :Empresa"),
                                      {{QStringLiteral("Empresa"), 1}});
    // Without a row the check below would have nothing to test, so the row has to be there first.
    ASSERT_EQ(c.RecordCount(), 1);
    EXPECT_FALSE(c.FieldByName(QStringLiteral("Senha_NFe"))->AsString().contains(senha));
}

// An order billed per instalment, from the main window: "Pedidos de Vendas"
// bills it on "Notas Vendas" (its title in two instalments, no invoice yet),
// then invoices both instalments on "Notas Parciais"; the service-invoice
// package's RPS batch of that invoicing batch takes the two invoices, each
// with the order's item at its instalment's share, and marks them sent.
TEST_F(PercursoNFe, TheRpsBatchTakesTheInvoicesOfAnOrdersInstalments)
{
    // Outside the 88951 to 88953 that SetUp clears, hence the cleanup of this test's own.
    constexpr int kPedido = 88954;
    // Run once before the test, for leftovers of an interrupted run, and once on leaving it by any
    // path. The items come first because they are found through their invoices, and the company's
    // default service code is cleared before the code itself is deleted.
    const auto limpa = [] {
        sql(QStringLiteral("DELETE FROM NF_Itens WHERE ID_NF IN (SELECT ID_NF FROM NF WHERE ID_Pedido = %1)").arg(kPedido));
        sql(QStringLiteral("DELETE FROM Ped_Fatura WHERE ID_Pedido = %1").arg(kPedido));
        sql(QStringLiteral("DELETE FROM NF WHERE ID_Pedido = %1").arg(kPedido));
        sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Pessoa = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Ped_Itens WHERE ID_Empresa = 1 AND ID_Pedido = %1").arg(kPedido));
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido = %1").arg(kPedido));
        sql(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = NULL WHERE ID_Empresa = 1"));
        sql(QStringLiteral("DELETE FROM Tab_CodServico WHERE Cod_Servico = '04031'"));
    };
    limpa();
    const auto depois = qScopeGuard(limpa);
    commercial::registraForms();
    sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota,"
                       " ID_NatOperacao, TF_Codigo, TF_PctFederal, TF_Fonte) VALUES (8954, 1, '04031',"
                       " 'Medicina ocupacional', 5, 1, '1.0401', 13.45, 'IBPT')"));
    // The row may or may not exist yet, so it is created if missing and then updated. It gives the
    // company the service code inserted above; the order itself names none.
    sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (1) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = 8954 WHERE ID_Empresa = 1"));
    sql(QStringLiteral("INSERT INTO Cond_Pgto (ID_CondPgto, Descricao) VALUES (8954, '30/60 parciais')"
                       " ON CONFLICT DO NOTHING"));
    // Two instalments of 50% each, due in 30 and 60 days. The order below is worth 1000.01 on
    // purpose: it does not split evenly, so the test sees where the odd cent goes.
    sql(QStringLiteral("INSERT INTO Cond_PgtoParc (ID_CondPgto, Qtde_Dias, Percentual) VALUES (8954, 30, 50),"
                       " (8954, 60, 50) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, Tipo_Pedido, Tipo_Fatura, Status,"
                       " ID_CondPgto, Vlr_Total, Vlr_TotalCalc, Dta_Aprovacao) VALUES (1, %1, %2, 0, 2, 2, 1, 8954,"
                       " 1000.01, 1000.01, CURRENT_DATE)")
            .arg(kPedido)
            .arg(kCliente));
    sql(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Unitario,"
                       " Vlr_SubTotal, Tipo_Item) VALUES (1, %1, 1, 88950, 1, 1000.01, 1000.01, 1)")
            .arg(kPedido));

    RespostaLogin resposta;
    resposta.usuario = kLogin;
    resposta.senha = kSenha;
    auto principal = fIniciaPrograma(resposta);
    mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);

    // "Pedidos de Vendas": the order billed, then its instalments invoiced.
    int lote = 0;
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmFatPedidos*>(d);
            if (!f)
                return int(mrCancel);
            // A maximized window would not keep the size set on the next line.
            f->setWindowState(Qt::WindowNoState);
            f->resize(kLarguraTela, kAlturaSobBarra);
            // The filters can be changed only before a search. The button's new caption shows that
            // the search ran; after it, the next click only clears the form for another one.
            const auto pesquisa = [&](const QString& tipo) {
                escolhe(f->CmbTipo_Fatura, tipo);
                escolhe(f->CmbFiltro, QStringLiteral("Número Pedido"));
                digita(f->EdNumInicial, QString::number(kPedido));
                f->BtnPesquisa->click();
                EXPECT_EQ(f->BtnPesquisa->text(), QStringLiteral("Nova Pesquisa")) << log.texts().join(u'|').toStdString();
            };
            pesquisa(QStringLiteral("Notas Vendas"));
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 1"));
            // Supplies the answer to the confirmation before the question is asked; billing would
            // otherwise have no yes to go on.
            log.answer(mbYes);
            Guard([&] { f->BtnFaturarClick(); });
            // The billed order has left the list of orders to bill, but this step only creates its
            // title in instalments. The invoices come from the second billing below.
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 0")) << "no invoice yet";
            f->BtnPesquisa->click();  // "Nova Pesquisa"
            pesquisa(QStringLiteral("Notas Parciais "));
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 2"));
            EXPECT_EQ(f->Barra.LbTotal->text(), QStringLiteral("Total: R$ 1.000,01"));
            log.answer(mbYes);
            Guard([&] { f->BtnFaturarClick(); });
            // Unlike the order above, the instalments stay listed once invoiced.
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 2")) << log.texts().join(u'|').toStdString();
            // After invoicing, the dataset's Tag holds the number of the new invoicing batch, the
            // ID_LoteFatura of the query below. It is read before the form is closed, and stays 0
            // if the form never opened, which the ASSERT after this block catches.
            lote = f->CdsNFs->Tag();
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*principal, principal->LvFaturamento, QStringLiteral("Pedidos de Vendas"));
    }
    ASSERT_GT(lote, 0) << log.texts().join(u'|').toStdString();
    // Each invoice as total=product:item value. The 1000.01 splits into 500.01 and 500.00, the odd
    // cent on the first instalment, and each invoice's single item has to equal its total.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(NF.Vlr_Total || '=' || I.ID_Produto || ':' || I.Vlr_SubTotal, ' '"
                                      " ORDER BY NF.ID_NF) FROM NF JOIN NF_Itens I ON I.ID_NF = NF.ID_NF"
                                      " WHERE NF.ID_Pedido = %1 AND NF.ID_LoteFatura = %2")
                           .arg(kPedido)
                           .arg(lote))
                  .toString(),
              QStringLiteral("500.01=88950:500.01 500.00=88950:500.00"));

    // The RPS batch of that invoicing batch.
    const QString envio = QDir(packs::gsAppPath).filePath(QStringLiteral("RPS/ENVIO"));
    QStringList janelas;
    {
        ModalScope modal([&](QDialog* d) {
            const QString nome = d->objectName();
            janelas << nome;
            if (nome == QStringLiteral("FrmPrinc_NFe")) {
                static_cast<TFrmPrinc_NFe*>(d)->BtnGerarNFe->click();
                return int(mrOk);
            }
            if (nome != QStringLiteral("FrmGera_NFe"))
                return int(mrCancel);
            auto& g = *static_cast<TFrmGera_NFe*>(d);
            g.resize(1366, 768);
            QApplication::processEvents();
            // The batch number the billing has just produced, not kLote, whose invoices belong to
            // the first test.
            digita(g.EdNumInicial, QString::number(lote));
            g.BtnPesq_RPS->click();
            EXPECT_EQ(g.CdsRPS->RecordCount(), 2) << log.texts().join(u'|').toStdString();
            vemo::testing::MessageLog respostas({mbYes, mbYes});
            g.BtnGeraArquivo->click();
            EXPECT_TRUE(!respostas.texts().isEmpty()
                        && respostas.texts().last().startsWith(QStringLiteral("Quantidade de RPS processadas: 2.")))
                << respostas.texts().join(u'|').toStdString();
            return int(mrOk);
        });
        fEscolheEntrada(*principal, principal->LvNFe, QStringLiteral("Recibo Provisório de Serviços – RPS"));
    }
    EXPECT_EQ(janelas, QStringList({QStringLiteral("FrmPrinc_NFe"), QStringLiteral("FrmGera_NFe")}));
    const QList<QByteArray> registros = registrosRps(envio);
    // Header, two invoices, trailer and the empty piece after the last newline, as in the first
    // test.
    ASSERT_EQ(registros.size(), 5);
    EXPECT_EQ(registros[3].left(8), QByteArray("90000002"));
    EXPECT_EQ(linhas(QStringLiteral("NF"), QStringLiteral("ID_Pedido = %1 AND Status = 1").arg(kPedido)), 2)
        << "both invoices went to the municipality";
}

} // namespace
