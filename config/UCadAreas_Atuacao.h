#pragma once
// TFrmCadAreas_Atuacao: an area of activity of the provider (the current
// row of the settings window's areas) with the topics of its customised
// documents, one page per document type, and the font they print in;
// TFrmCfg_TopicoDoc edits one topic, its text in the rich-text editor.
//
// The documentation kind (0 standard, 1 customised) comes in the Tag of
// LbCfg_TopicoDoc: topics are added, edited or deleted only while it is 1.
// A new area and its font row are saved together; a topic action on an
// area being changed saves the area first.

#include "platform/ui/FormBase.h"

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBMemo;

// The document types of the topic pages, in page order (tpDocumento).
const QList<int>& fTiposDocumentoTopicos(); // 1, 2, 3, 5, 6

class TFrmCadAreas_Atuacao : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadAreas_Atuacao(QWidget* parent = nullptr);

    // The areas of the settings window, on the row to edit (appended for a new area).
    void SetAreas(ClientDataSet* Cds);
    ClientDataSet* Areas() const;

    QLabel* LbCfg_TopicoDoc; // Tag: the documentation kind
    DataSource* DsAreas_Atuacao;
    DBEdit* DBEdDescricao;
    DBCheckBox* DBCkbStatus;
    DBMemo* DBMemoObservacao;
    QTabWidget* PgcTopicos;
    ClientDataSet* CdsCfg_TopicoDoc;
    DataSource* DsCfg_TopicoDoc;
    ClientDataSet* CdsCfg_DocFonte;
    DBGrid* DBGridTopicos[5];
    QPushButton* BtnIncluir[5];
    QPushButton* BtnEditar[5];
    QPushButton* BtnExcluir[5];
    // The font page.
    QCheckBox* CkbFontePadrao; // "Fonte Padrão"
    QFontComboBox* CmbFonte;
    QLabel* LbFonte;           // the preview
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    void BtnTopicoClick(int iPagina, int iAcao); // 0 include, 1 edit, 2 delete
    void BtnOkClick();
    void pGravaArea();
    void pIncluiArea();
    void pHabBotoes();
    void pConfirmaGravacao(int iPagina);
    void CkbFontePadraoClick();
    void CmbFonteChange(const QString& sFonte);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    int fIDArea() const;
    void pAbreTopicos(int iPagina);
    void pMostraFonte();
    bool m_fonteMostrada = false;
};

class TFrmCfg_TopicoDoc : public FormBase {
    Q_OBJECT
public:
    // Cds: the topics of the area form, on the topic to edit (appended for a new one).
    TFrmCfg_TopicoDoc(ClientDataSet* Cds, int iOrdem, QWidget* parent = nullptr);

    DataSource* DsCfg_TopicoDoc;
    DBEdit* DBEdTitulo;
    DBIndexComboBox* CmbPosicao;
    DBEdit* DBEdOrdem;
    DBCheckBox* DBCkbNovaPagina;
    DBCheckBox* DBCkbStatus;
    QTextEdit* RichTexto;
    QPushButton* BtnEditor; // "Editor de Texto"
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    void BtnEditorClick();
    void BtnOkClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    ClientDataSet* Topicos() const;
    int m_ordem;
};

} // namespace vemo
