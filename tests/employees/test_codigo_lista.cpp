// The code edit paired with a catalogue list: when a typed code is looked
// up, what a not-found code leaves, the switch from the stored row to the
// catalogue, the choice in the list and Delete.

#include "core/UCodigoLista.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/testing/MessageLog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace vemo;

namespace {

TEST(CodigoLista, LeavingTheCodeLooksUpOnlyANewCodeWhileEditing)
{
    struct Caso {
        bool editando;
        const char* digitado;
        const char* ultimo;
        SaidaCodigo esperado;
    } casos[] = {
        {false, "03", "01", SaidaCodigo::Nada},    // not editing: nothing
        {true, "01", "01", SaidaCodigo::Nada},     // the same code again
        {true, "", "01", SaidaCodigo::Limpa},      // emptied
        {true, "", "", SaidaCodigo::Nada},         // still empty
        {true, "03", "01", SaidaCodigo::Procura},  // another code
        {true, "03", "", SaidaCodigo::Procura},    // after a not-found code
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fSaidaCodigo(c.editando, QString::fromLatin1(c.digitado), QString::fromLatin1(c.ultimo)),
                  c.esperado)
            << c.editando << " '" << c.digitado << "' '" << c.ultimo << "'";
}

TEST(CodigoLista, TheCatalogueIsLoadedWhileItHoldsAtMostTheStoredRow)
{
    EXPECT_TRUE(fCarregaCatalogo(false, 0));
    EXPECT_TRUE(fCarregaCatalogo(true, 0));
    EXPECT_TRUE(fCarregaCatalogo(true, 1));
    EXPECT_FALSE(fCarregaCatalogo(true, 2));
}

DataPacket pacote(const QList<Row>& linhas)
{
    DataPacket p;
    p.fields = {FieldDef{"ID_MotAfast", FieldType::SmallInt}, FieldDef{"codMotAfast", FieldType::String, 2},
                FieldDef{"Dsc_MotAfast", FieldType::String, 350}};
    p.rows.assign(linhas.begin(), linhas.end());
    return p;
}

class Par : public ::testing::Test {
protected:
    QWidget janela;
    ClientDataSet registro, detalhes, catalogo;
    DataSource ds;
    DBEdit* edit = new DBEdit(&janela);
    DBLookupComboBox* lista = new DBLookupComboBox(&janela);
    QLineEdit* proximo = new QLineEdit(&janela);
    CodigoLista* par = nullptr;
    int carregamentos = 0;
    int mudancas = 0;
    vemo::testing::MessageLog log;

    void SetUp() override
    {
        registro.SetData(pacote({{QVariant(1), QStringLiteral("01"), QStringLiteral("Acidente/Doença do trabalho")}}));
        detalhes.SetData(pacote({{QVariant(1), QStringLiteral("01"), QStringLiteral("Acidente/Doença do trabalho")}}));
        ds.SetDataSet(&registro);
        edit->setDataSource(&ds);
        edit->setDataField(QStringLiteral("codMotAfast"));
        lista->setDataSource(&ds);
        lista->setDataField(QStringLiteral("ID_MotAfast"));
        lista->SetListDataSet(&detalhes);
        lista->SetKeyField(QStringLiteral("ID_MotAfast"));
        lista->SetListField(QStringLiteral("Dsc_MotAfast"));
        CodigoListaDef def;
        def.Registro = &registro;
        def.Edit = edit;
        def.Lista = lista;
        def.Detalhes = &detalhes;
        def.Catalogo = &catalogo;
        def.pCarregaCatalogo = [this] {
            ++carregamentos;
            catalogo.SetData(pacote({{QVariant(1), QStringLiteral("01"), QStringLiteral("Acidente/Doença do trabalho")},
                                     {QVariant(2), QStringLiteral("03"),
                                      QStringLiteral("Acidente/Doença não relacionada ao trabalho")},
                                     {QVariant(7), QStringLiteral("14"), QStringLiteral("Cessão/Requisição")}}));
        };
        def.sCampoID = QStringLiteral("ID_MotAfast");
        def.sCampoCodigo = QStringLiteral("codMotAfast");
        def.sCampoDescricao = QStringLiteral("Dsc_MotAfast");
        def.pMudou = [this] { ++mudancas; };
        par = new CodigoLista(def, &janela);
        par->SetUltimoCodigo(QStringLiteral("01"));
    }

    void digita(const QString& codigo)
    {
        // What typing leaves: the code in the edit and in the row.
        if (!registro.IsEditing())
            registro.Edit();
        registro.FieldByName(QStringLiteral("codMotAfast"))->SetAsString(codigo);
        ASSERT_EQ(edit->text(), codigo);
        Guard([&] { par->pSaiCodigo(); });
    }

    QVariant campo(const char* nome) { return registro.FieldByName(QString::fromLatin1(nome))->Value(); }
};

TEST_F(Par, AFoundCodeTakesTheCatalogueRowAndSwitchesTheListToTheCatalogue)
{
    digita(QStringLiteral("14"));
    EXPECT_EQ(carregamentos, 1);
    EXPECT_EQ(campo("ID_MotAfast").toInt(), 7);
    EXPECT_EQ(campo("Dsc_MotAfast").toString(), QStringLiteral("Cessão/Requisição"));
    EXPECT_EQ(lista->ListDataSet(), &catalogo);
    EXPECT_EQ(lista->currentText(), QStringLiteral("Cessão/Requisição"));
    EXPECT_EQ(par->UltimoCodigo(), QStringLiteral("14"));
    EXPECT_EQ(mudancas, 1);
    EXPECT_TRUE(log.texts().isEmpty());

    // The same code again: no lookup, no reload.
    digita(QStringLiteral("14"));
    EXPECT_EQ(carregamentos, 1);
    EXPECT_EQ(campo("ID_MotAfast").toInt(), 7);
}

TEST_F(Par, ANotFoundCodeIsRefusedClearsTheMotiveAndIsLookedUpAgainNextTime)
{
    digita(QStringLiteral("99"));
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
    EXPECT_TRUE(campo("ID_MotAfast").isNull());
    EXPECT_EQ(lista->currentIndex(), -1);
    EXPECT_EQ(par->UltimoCodigo(), QString());
    EXPECT_EQ(campo("codMotAfast").toString(), QStringLiteral("99")) << "the typed code stays until changed";
    EXPECT_EQ(mudancas, 1) << "the dependent fields follow also after the refusal";

    log.clear();
    digita(QStringLiteral("99"));
    EXPECT_EQ(log.count(), 1) << "leaving again repeats the lookup";
}

TEST_F(Par, AnEmptiedCodeClearsTheMotiveWithoutLookingUp)
{
    digita(QString());
    EXPECT_EQ(carregamentos, 0);
    EXPECT_TRUE(campo("ID_MotAfast").isNull());
    EXPECT_EQ(par->UltimoCodigo(), QString());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST_F(Par, OutsideAnEditLeavingTheCodeChangesNothing)
{
    edit->setText(QStringLiteral("03"));
    Guard([&] { par->pSaiCodigo(); });
    EXPECT_EQ(carregamentos, 0);
    EXPECT_EQ(mudancas, 0);
    EXPECT_EQ(campo("ID_MotAfast").toInt(), 1);
}

TEST_F(Par, ChoosingInTheListCopiesTheCodeAndDeleteClearsBoth)
{
    par->pAbreLista();
    EXPECT_EQ(carregamentos, 1);
    EXPECT_EQ(lista->count(), 3);
    // A second drop-down does not reload a loaded catalogue.
    par->pAbreLista();
    EXPECT_EQ(carregamentos, 1);

    lista->setCurrentIndex(1);
    Q_EMIT lista->activated(1);
    EXPECT_EQ(campo("ID_MotAfast").toInt(), 2);
    EXPECT_EQ(campo("codMotAfast").toString(), QStringLiteral("03"));
    EXPECT_EQ(edit->text(), QStringLiteral("03"));
    EXPECT_EQ(par->UltimoCodigo(), QStringLiteral("03"));
    EXPECT_EQ(mudancas, 1);

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(lista, &del);
    EXPECT_TRUE(campo("ID_MotAfast").isNull());
    EXPECT_TRUE(campo("codMotAfast").isNull());
    EXPECT_EQ(par->UltimoCodigo(), QString());
    EXPECT_EQ(mudancas, 2);

    // Typing into the list changes nothing.
    lista->setCurrentIndex(-1);
    QKeyEvent letra(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    QCoreApplication::sendEvent(lista, &letra);
    EXPECT_TRUE(campo("ID_MotAfast").isNull());
}

} // namespace
