// The exam procedure form on fixture exams of a real server, opened as the
// attendance record opens it (origin 0): the save's checks ("Solicitado"
// without a date passes, "Normal" stops), Estavel stored 0 for a result
// other than "Alterado", the unit command sent once for a changed unit, an
// "Aproveitamento" read-only without its pages, and the digitised pages:
// upload (a JPG in capitals stored as jpg; .jpeg and more than 2 MB refused
// before the upload), view, a re-upload in the other kind, delete.

#include "../config/CadastrosTestSupport.h"
#include "../core/UtilTestSupport.h"

#include "clinic/UAtend_Procedimentos.h"
#include "clinic/UAtendProcedimentosRegras.h"
#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kCliente = 956001;
constexpr int kFuncionario = 956002;
constexpr int kLaboratorio = 956003;
constexpr int kExame = 956011;
constexpr int kAtendimento = 956101;

class Procedimento : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Procedimento', 1,"
                           " 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1,"
                           " 'Funcionário Procedimento', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fornecedor, Status) VALUES (%1, 'Laboratório"
                           " Procedimento', 1, 0)")
                .arg(kLaboratorio));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2)")
                .arg(kCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, Status) VALUES"
                           " (%1, 'Hemograma Procedimento', 0, '0202', 0) ON CONFLICT DO NOTHING")
                .arg(kExame));
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                           " Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status, Orig_Registro, App) VALUES"
                           " (%1, 1, %2, %3, 3, 0, 0, 1, 0, 0, 1, 1)")
                .arg(kAtendimento)
                .arg(kCliente)
                .arg(kFuncionario));
    }

    void TearDown() override
    {
        exames.Close();
        dm.CdsAtendimentos->Close();
        limpa();
        CadastrosServidor::TearDown();
    }

    static void limpa()
    {
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto = %1").arg(kExame));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2, %3)")
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kLaboratorio));
    }

    // The exam row (Status as given) and the two datasets the record binds,
    // the attendance shown open.
    void exame(int status = 0)
    {
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, DscExame, Tipo_UnidAtend, ID_UnidAtend,"
                           " Resultado, Status, Cobrado, Estavel, Ocupacional, ordExame, indRecusa, ID_Usu_Cad) VALUES"
                           " (%1, %2, 'Hemograma', 0, 1, 0, %3, 1, 1, 0, 2, 1, 1)")
                .arg(kAtendimento)
                .arg(kExame)
                .arg(status));
        ClientDataSet* a = dm.CdsAtendimentos;
        a->Close();
        if (a->params().isEmpty())
            a->FetchParams();
        a->params()[0].value = kCliente;
        a->params()[1].value = kFuncionario;
        a->Open();
        ASSERT_TRUE(a->Locate(QStringLiteral("ID_Atendimento"), kAtendimento));
        a->FieldByName(QStringLiteral("Status"))->SetTag(0);
        abreProvedor(exames, dm.DMAtendimentos, QStringLiteral("DspAtend_Exames"), {kAtendimento});
        ASSERT_TRUE(exames.Locate(QStringLiteral("ID_Exame"), kExame));
        // As the record's list: the owner data slot goes with each apply.
        exames.BeforeApplyUpdates = [this](ClientDataSet&, QVariant& od) {
            od = QVariant(mainWindowState().CpgModulos.Hint);
            enviados << od.toString();
        };
    }

    std::unique_ptr<TFrmAtend_Procedimentos> formulario()
    {
        auto f = std::make_unique<TFrmAtend_Procedimentos>();
        SetTag(f->DsAtend_Exames, 0);
        f->DsAtend_Exames->SetDataSet(&exames);
        f->DsAtendimentos->SetDataSet(dm.CdsAtendimentos);
        f->show();
        return f;
    }

    void atribui(const char* campo, const QVariant& valor)
    {
        if (!exames.IsEditing())
            exames.Edit();
        exames.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    }

    QVariant coluna(const char* campo)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Atend_Exames WHERE ID_Atendimento = %2 AND ID_Exame = %3")
                            .arg(QLatin1String(campo))
                            .arg(kAtendimento)
                            .arg(kExame));
    }

    ClientDataSet exames;
    QStringList enviados;
};

TEST_F(Procedimento, ARequestedResultPassesWithoutDateANormalOneStops)
{
    exame();
    auto f = formulario();
    EXPECT_EQ(f->EdDsc_Exame->text(), QStringLiteral("Hemograma Procedimento"));
    EXPECT_EQ(f->EdprocRealizado->text(), QStringLiteral("0202"));
    EXPECT_TRUE(f->DBRgpResultado->isEnabled());
    EXPECT_FALSE(f->DtpDta_Exame->isEnabled()) << "no date before a result";

    atribui("Resultado", 2);
    EXPECT_TRUE(f->DtpDta_Exame->isEnabled());
    f->BtnOk->click();
    EXPECT_NE(f->result(), mrOk);
    ASSERT_FALSE(log.texts().isEmpty());
    EXPECT_TRUE(log.last().text.contains(QStringLiteral("Preencha os campos obrigatórios ou inválidos:")));
    EXPECT_TRUE(log.last().text.contains(QStringLiteral("- Data da Realização do Procedimento")));
    EXPECT_EQ(coluna("Resultado").toInt(), 0) << "nothing stored";

    // "Solicitado" needs no date; a result other than "Alterado" stores Estavel 0.
    atribui("Resultado", 1);
    f->BtnOk->click();
    ASSERT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna("Resultado").toInt(), 1);
    EXPECT_EQ(coluna("Estavel").toInt(), 0);
    EXPECT_EQ(enviados, QStringList{QString()}) << "the unit did not change: no command";
}

TEST_F(Procedimento, AChangedUnitSendsTheUnitCommandOnce)
{
    exame();
    auto f = formulario();
    EXPECT_TRUE(f->DBLkpCmbUnidAtend->isEnabled());
    // "Terceiro - Sem Custo" has no unit.
    f->CmbTipo_UnidAtend->setCurrentIndex(3);
    emit f->CmbTipo_UnidAtend->activated(3);
    EXPECT_FALSE(f->DBLkpCmbUnidAtend->isEnabled());
    EXPECT_FALSE(f->DBLkpCmbProfissional->isEnabled());
    EXPECT_TRUE(exames.FieldByName(QStringLiteral("ID_UnidAtend"))->IsNull()) << "a new kind empties the unit";

    f->CmbTipo_UnidAtend->setCurrentIndex(2);
    emit f->CmbTipo_UnidAtend->activated(2);
    EXPECT_TRUE(f->DBLkpCmbUnidAtend->isEnabled());
    atribui("ID_UnidAtend", kLaboratorio);
    atribui("Resultado", 3);
    atribui("Dta_Exame", QDate(2026, 4, 1));
    atribui("Estavel", 2);
    f->pGravarProcedimento();
    const QString comando = QStringLiteral("V1;1;2;%1;;%2;0;%3;%4;3;1;0;%5;")
                                .arg(kLaboratorio)
                                .arg(kCliente)
                                .arg(kAtendimento)
                                .arg(kFuncionario)
                                .arg(kExame);
    EXPECT_EQ(enviados, QStringList{comando});
    EXPECT_TRUE(mainWindowState().CpgModulos.Hint.isEmpty());
    EXPECT_EQ(coluna("Tipo_UnidAtend").toInt(), 2);
    EXPECT_EQ(coluna("ID_UnidAtend").toInt(), kLaboratorio);
    EXPECT_EQ(coluna("Estavel").toInt(), 2) << "an altered result keeps its evolution";

    // Saved again without a change of unit: no command.
    atribui("Validade", 12);
    f->pGravarProcedimento();
    EXPECT_EQ(enviados, (QStringList{comando, QString()}));
    EXPECT_EQ(coluna("Validade").toInt(), 12);
    EXPECT_EQ(f->EdValidoAte->text(), QStringLiteral("01/04/2027"));
}

TEST_F(Procedimento, AReusedExamOpensReadOnlyWithoutItsPages)
{
    exame(2);
    auto f = formulario();
    for (QWidget* w : std::initializer_list<QWidget*>{f->DBRgpResultado, f->CmbTipo_UnidAtend, f->DBLkpCmbUnidAtend,
                                                      f->DtpDta_Exame, f->DBRgpExigencia})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f->PgcProcedimento->isTabVisible(f->PgcProcedimento->indexOf(f->TabShtDigitalizado)));
    f->BtnCancelar->click();
    EXPECT_EQ(f->result(), mrCancel);
}

TEST_F(Procedimento, PagesAreStoredViewedReplacedAndDeleted)
{
    exame();
    auto f = formulario();
    f->PgcProcedimento->setCurrentWidget(f->TabShtDigitalizado);
    QTemporaryDir dir;
    const auto arquivo = [&dir](const char* nome, const QByteArray& bytes) {
        const QString caminho = dir.filePath(QString::fromLatin1(nome));
        QFile file(caminho);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return caminho;
    };
    const QByteArray jpg = QByteArray::fromHex("FFD8FFE0") + QByteArray(64, 'j');
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(64, 'p');
    const QString pasta = clinic::fPastaResultadoExame(kCliente);
    const auto nome = [](int pagina, const char* ext) {
        return clinic::fArquivoPagina(kAtendimento, kExame, pagina, QString::fromLatin1(ext));
    };
    const auto baixa = [&](const QString& n) {
        QTemporaryDir destino;
        if (!fExcDownLoadFileServer(pasta, destino.path() + u'/', n))
            return QByteArray();
        QFile file(destino.filePath(n));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto paginas = [] {
        return linhas(QStringLiteral("Atend_ExamesDig"), QStringLiteral("ID_Atendimento = %1").arg(kAtendimento));
    };

    // Refused before any upload: another kind, more than 2 MB.
    for (const auto& [caso, caminho] :
         {std::pair{"jpeg", arquivo("foto.jpeg", jpg)}, std::pair{"png", arquivo("foto.png", jpg)},
          std::pair{"3 MB", arquivo("grande.pdf", pdf + QByteArray(3 * 1024 * 1024, 'x'))}}) {
        SCOPED_TRACE(caso);
        const int antes = log.texts().size();
        Guard([&] { f->pEnviaPagina(1, caminho); });
        EXPECT_GT(log.texts().size(), antes);
        EXPECT_EQ(paginas(), 0);
    }
    EXPECT_EQ(log.texts().at(log.texts().size() - 2), QStringLiteral("Arquivo com formato inválido!"));

    // A JPG in capitals is stored as jpg; page 10 by its own name.
    Guard([&] { f->pEnviaPagina(1, arquivo("FOTO.JPG", jpg)); });
    Guard([&] { f->pEnviaPagina(10, arquivo("laudo.pdf", pdf)); });
    ASSERT_EQ(paginas(), 2) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Extensao FROM Atend_ExamesDig WHERE ID_Atendimento = %1 AND"
                                      " Digitalizacao = 1")
                           .arg(kAtendimento))
                  .toString(),
              QStringLiteral("jpg"));
    EXPECT_EQ(baixa(nome(1, "jpg")), jpg);
    EXPECT_EQ(baixa(nome(10, "pdf")), pdf);
    EXPECT_EQ(f->PanelDig[0]->text(), QStringLiteral("Visualizar"));
    EXPECT_EQ(f->PanelDig[9]->objectName(), QStringLiteral("PanelDig0"));
    EXPECT_TRUE(f->LbExDig[9]->isVisibleTo(f.get()));

    // View: fetched into the temporary folder and opened.
    {
        UrlRecorder desktop;
        Guard([&] { f->PanelDigClick(10); });
        ASSERT_EQ(desktop.urls.size(), 1);
        QFile aberto(desktop.urls[0].toLocalFile());
        ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
        EXPECT_EQ(aberto.readAll(), pdf);
    }

    // Page 1 again as a PDF: the row says pdf, the JPG is gone.
    Guard([&] { f->pEnviaPagina(1, arquivo("outra.pdf", pdf)); });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Extensao FROM Atend_ExamesDig WHERE ID_Atendimento = %1 AND"
                                      " Digitalizacao = 1")
                           .arg(kAtendimento))
                  .toString(),
              QStringLiteral("pdf"));
    EXPECT_EQ(baixa(nome(1, "pdf")), pdf);
    EXPECT_TRUE(baixa(nome(1, "jpg")).isEmpty());

    // Delete: No keeps it; Yes takes the row and then the file.
    log.answer(mbNo);
    Guard([&] { f->LbExDigClick(10); });
    EXPECT_EQ(paginas(), 2);
    log.answer(mbYes);
    Guard([&] { f->LbExDigClick(10); });
    EXPECT_EQ(log.last().text, QStringLiteral("Deseja realmente excluir ( Deletar ) a digitalização?"));
    EXPECT_EQ(paginas(), 1);
    EXPECT_TRUE(baixa(nome(10, "pdf")).isEmpty());
    EXPECT_EQ(f->PanelDig[9]->text(), QStringLiteral("Upload"));
    EXPECT_FALSE(f->LbExDig[9]->isVisibleTo(f.get()));
}

} // namespace

