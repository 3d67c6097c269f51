#include "UPlanilhaExcel.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QDate>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <vector>

namespace vemo {

bool fGravaPlanilhaExcel(const QString& sTitulo, ClientDataSet& Cds, const QString& sArquivo)
{
    if (sArquivo.isEmpty() || !Cds.Active())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Written beside the target and moved over it only when complete.
    const QString sParcial = sArquivo + QStringLiteral(".parcial");
    lxw_workbook* livro = workbook_new(QFile::encodeName(sParcial).constData());
    bool bOk = livro != nullptr;
    if (bOk) {
        lxw_worksheet* folha = workbook_add_worksheet(livro, nullptr);
        const int nCampos = Cds.FieldCount();
        std::vector<int> larguras(size_t(std::max(nCampos, 2)), 0);
        const auto escreve = [&](int iLinha, int iColuna, const QString& sTexto) {
            const QByteArray b = sTexto.toUtf8();
            if (worksheet_write_string(folha, lxw_row_t(iLinha), lxw_col_t(iColuna), b.constData(), nullptr)
                != LXW_NO_ERROR)
                bOk = false;
            if (size_t(iColuna) < larguras.size())
                larguras[size_t(iColuna)] = std::max(larguras[size_t(iColuna)], int(sTexto.size()));
        };
        // A date is a date cell, shown as the clinic reads dates.
        lxw_format* formatoData = workbook_add_format(livro);
        format_set_num_format(formatoData, "dd/mm/yyyy");
        const auto escreveData = [&](int iLinha, int iColuna, const QDate& dData) {
            lxw_datetime d{dData.year(), dData.month(), dData.day(), 0, 0, 0.0};
            if (worksheet_write_datetime(folha, lxw_row_t(iLinha), lxw_col_t(iColuna), &d, formatoData) != LXW_NO_ERROR)
                bOk = false;
            if (size_t(iColuna) < larguras.size())
                larguras[size_t(iColuna)] = std::max(larguras[size_t(iColuna)], 10);
        };
        // Money is a number in the currency format, so that the sheet adds it.
        lxw_format* formatoMoeda = workbook_add_format(livro);
        format_set_num_format(formatoMoeda, "\"R$ \"#,##0.00");
        const auto escreveMoeda = [&](int iLinha, int iColuna, double dValor, const QString& sTexto) {
            if (worksheet_write_number(folha, lxw_row_t(iLinha), lxw_col_t(iColuna), dValor, formatoMoeda)
                != LXW_NO_ERROR)
                bOk = false;
            if (size_t(iColuna) < larguras.size())
                larguras[size_t(iColuna)] = std::max(larguras[size_t(iColuna)], int(sTexto.size()));
        };
        Cds.DisableControls();
        const Bookmark marca = Cds.GetBookmark();
        int iLinha = 0;
        for (Cds.First(); !Cds.Eof() && bOk; Cds.Next(), ++iLinha) {
            for (int i = 0; i < nCampos; ++i) {
                const Field* f = Cds.FieldByIndex(i);
                if (!f->Visible())
                    continue;
                if (f->DataType() == FieldType::Date || f->DataType() == FieldType::DateTime) {
                    if (!f->IsNull() && f->AsDate().isValid())
                        escreveData(iLinha + 2, i, f->AsDate());
                    continue;
                }
                const QString s = f->DisplayText();
                if (f->DataType() == FieldType::Currency) {
                    if (!f->IsNull())
                        escreveMoeda(iLinha + 2, i, f->AsFloat(), s);
                    continue;
                }
                if (!s.isEmpty())
                    escreve(iLinha + 2, i, s);
            }
        }
        for (int i = 0; i < nCampos; ++i)
            if (Cds.FieldByIndex(i)->Visible())
                escreve(1, i, Cds.FieldByIndex(i)->DisplayLabel());
        escreve(Cds.RecordCount() + 3, 0, QStringLiteral("Total: ") + QString::number(Cds.RecordCount()));
        escreve(0, 0, QStringLiteral("Vemo® q5 - vizidedaziz®"));
        escreve(0, 1, sTitulo);
        if (Cds.BookmarkValid(marca))
            Cds.GotoBookmark(marca);
        Cds.EnableControls();
        for (size_t i = 0; i < larguras.size(); ++i)
            if (larguras[i] > 0)
                worksheet_set_column(folha, lxw_col_t(i), lxw_col_t(i), std::min(larguras[i], 80) + 2, nullptr);
        if (workbook_close(livro) != LXW_NO_ERROR)
            bOk = false;
    }
    if (bOk) {
        QFile::remove(sArquivo);
        bOk = QFile::rename(sParcial, sArquivo);
    }
    if (!bOk)
        QFile::remove(sParcial);
    QApplication::restoreOverrideCursor();
    return bOk;
}

} // namespace vemo
